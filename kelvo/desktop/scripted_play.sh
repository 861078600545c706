# How scripts/screenshots.sh and scripts/launchers.sh play kelvo (read by both; no commands):
# the main window's title, the hi-score file it writes, the keys that start a game and those sent
# over and over until the file is written (for at most play_tenths tenths of a second), and the
# keys and the settling time before its picture is taken.
title='^Kelvo$'
score_file=kelvo.DAT
start_keys='F5 Tab'
play_keys='5 7 3'
play_tenths=300
shot_keys=F5
shot_settle=1
