# How scripts/screenshots.sh and scripts/launchers.sh play morvel (read by both; no commands):
# the main window's title, the hi-score file it writes (here through the hi-score menu item),
# the keys that start and those sent over and over until the file is written (for at most
# play_tenths tenths of a second), and the keys and the settling time before its picture is taken.
title='^Morvel$'
score_file=MORVEL.DAT
start_keys='alt Down Down Return'
play_keys=''
play_tenths=100
shot_keys=''
shot_settle=0
