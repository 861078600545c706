# The games, each a folder of its own at the top of the source tree, in the order they are built
# and listed. Everything that goes through the games reads this one list: the build, the include
# and install checks, the package's description and, through scripts/games.sh, the scripts.
# The list stays on one line, where scripts/games.sh reads it before cmake is even installed.
set(VARN_GAMES kelvo zindo morvel pellik)
