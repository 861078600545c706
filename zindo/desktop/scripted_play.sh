# How scripts/screenshots.sh and scripts/launchers.sh play zindo (read by both; no commands):
# the main window's title, the hi-score file it writes, the keys that start a game and those sent
# over and over until the file is written (for at most play_tenths tenths of a second), and the
# keys and the settling time before its picture is taken.
title='^Zindo'
score_file=ZINDO.DAT
start_keys=F5
play_keys=''
play_tenths=600
shot_keys=F5
shot_settle=2
