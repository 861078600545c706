# shellcheck shell=sh
# Sourced by the Windows scripts: wine_session PREFIX keeps one wine server and wine's own
# services running in that prefix until the script ends. wine starts its services with the first
# program of a session, and they hold that program's output open until they end, seconds after
# it: ninja and ctest, which read the output of every tool and test they run, would wait on each.
wine_session() {
  WINEPREFIX=$1 WINEDEBUG=-all wineserver -p </dev/null >/dev/null 2>&1
  WINEPREFIX=$1 WINEDEBUG=-all wine wineboot </dev/null >/dev/null 2>&1
  # shellcheck disable=SC2064
  trap "WINEPREFIX='$1' wineserver -k 2>/dev/null || true" EXIT
}
