# Shared by the shell tests that drive `orn` as a user does (source it): `check WHAT EXPECTED
# ACTUAL` prints ok or FAIL and counts the failures; `report_checks NAME` reports them and exits 1 when
# there was one.
failures=0
check() {
    if [[ "$2" == "$3" ]]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
report_checks() {
    echo "$1: $failures failure(s)"
    exit $((failures > 0))
}
