# How scripts/screenshots.sh and scripts/launchers.sh play pellik (read by both; no commands):
# the main window's title, the hi-score file it writes, the keys that start a game and those sent
# over and over until the file is written (for at most play_tenths tenths of a second), and the
# keys and the settling time before its picture is taken.
title='^Pellik'
score_file=PELLIK.DAT
start_keys=''
play_keys='1'
play_tenths=300
shot_keys=''
shot_settle=0
