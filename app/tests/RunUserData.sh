#!/bin/bash
# Runs the program headless on a data folder prepared for one case of the user's files going wrong,
# and checks what it told, what it wrote and what it left alone:
#   slot_save_readonly  a slot save into a folder that takes no new file (read-only)
#   slot_save_full      the same on a full file system (a small tmpfs, filled up)
#   slot_damaged        loading a damaged slot, and a slot preview older than its avatar
#   autosave_unreadable an automatic save that cannot be read (set aside, a new one saved)
#   autosave_blocked    a folder in the automatic save's place (left alone, nothing saved over it)
#   autosave_kill       kill -9 a few seconds after a change: the automatic save holds it
#   slots_count         stored slot counts that rewards cannot reach
# Usage: RunUserData.sh CASE PROGRAM SCRIPTS_DIR WORK_DIR. Exit status 0 passed, 1 failed, 77
# skipped (what the machine does not allow is said on the way out).
set -u
name=$1 program=$2 scripts=$3 work=$4
data=$work/data
readonly SKIPPED=77

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
skip() {
    echo "SKIPPED: $*" >&2
    exit $SKIPPED
}
cleanup() {
    if [ -d "$data" ]; then
        chattr -i "$data" 2>/dev/null
        chmod u+w "$data" 2>/dev/null
        mountpoint -q "$data" && umount "$data"
    fi
}
trap cleanup EXIT

# The run starts as after a first launch: consent and the age question answered.
readonly ANSWERED='{ "NPA": 0, "Under16": 1 }'
prepare() {
    cleanup
    rm -rf "$work"
    mkdir -p "$data"
    printf '%s\n' "${1:-$ANSWERED}" >"$data/preferences.json"
}

# run SCRIPT [ARGS...]: the program's output goes to $work/out.log and is shown; $status holds its
# exit status.
run() {
    local script=$1
    shift
    (cd "$work" && "${runner[@]}" "$program" --headless --screen 540x960 --dpi 160 --seed 1 --language en \
        --data-dir "$data" --script "$scripts/$script" "$@") >"$work/out.log" 2>&1
    status=$?
    cat "$work/out.log"
}
runner=()

expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
expect_output() {
    grep -qF -- "$1" "$work/out.log" || fail "the output does not contain: $1"
}
expect_count() {
    local found
    found=$(grep -cF -- "$2" "$work/out.log")
    [ "$found" -eq "$1" ] || fail "the output holds \"$2\" $found times, expected $1"
}
expect_same() {
    cmp -s "$1" "$2" || fail "$2 is not what it was ($1)"
}

# Slot 1 holds an avatar before the failed save.
seed_slot1() {
    printf '{\n"parts" : [\n{"title" : "hair", "parts" : [2]}\n],\n"colors" : [\n]\n}' >"$data/slot1.avatar"
    cp "$data/slot1.avatar" "$work/slot1.before"
    # Opened, not made, by the program: the folder below takes no new file.
    touch "$data/avatar-maker.lock" "$data/avatar-maker.log"
}

check_slot_save_failure() {
    local reason=$1
    run slot-failures.script
    expect_status 0
    expect_output "slot-failures.script: 27 of 27 commands run, 0 failed"
    expect_output "Alert: Not saved: The avatar could not be saved to this slot: cannot write $data/slot1.avatar"
    expect_output "$reason. The slot keeps what it had."
    expect_count 1 "Alert: Not saved: Your changes cannot be saved automatically"
    expect_same "$work/slot1.before" "$data/slot1.avatar"
    [ -e "$data/slot1.avatarPreview" ] && fail "a preview was written for the failed save"
    return 0
}

case $name in
slot_save_readonly)
    prepare
    seed_slot1
    if [ "$(id -u)" -eq 0 ]; then
        # Root writes into any folder its modes forbid: an immutable one takes no new file even so.
        chattr +i "$data" 2>/dev/null || skip "cannot make $data read-only (chattr +i needs ext2/3/4 or similar)"
        check_slot_save_failure "Operation not permitted"
    else
        chmod a-w "$data"
        check_slot_save_failure "Permission denied"
    fi
    ;;
slot_save_full)
    prepare
    mount -t tmpfs -o size=256k tmpfs "$data" 2>/dev/null || skip "cannot mount a small tmpfs (needs root)"
    printf '%s\n' "$ANSWERED" >"$data/preferences.json"
    seed_slot1
    dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null
    check_slot_save_failure "No space left on device"
    ;;
slot_damaged)
    prepare
    # Damaged after a part that a load clearing first would already have applied.
    printf '{"parts" : [{"title" : "hair", "parts" : [2, "x"]}]}' >"$data/slot1.avatar"
    cp "$data/slot1.avatar" "$work/slot1.before"
    cp "$scripts/../../docs/menu-panel.png" "$data/slot1.avatarPreview"
    printf '{"parts" : [{"title" : "hair", "parts" : [3]}]}' >"$data/slot2.avatar"
    cp "$scripts/../../docs/menu-panel.png" "$data/slot2.avatarPreview"
    touch -d @1000000000 "$data/slot2.avatarPreview"
    run slot-damaged.script
    expect_status 0
    expect_output "slot-damaged.script: 28 of 28 commands run, 0 failed"
    expect_output "Alert: Not loaded: This slot could not be loaded: $data/slot1.avatar is damaged; it is kept as $data/slot1.avatar.corrupt-"
    expect_output "Slot preview slot2.avatarPreview is older than its avatar: the save time is shown"
    aside=$(ls "$data"/slot1.avatar.corrupt-* 2>/dev/null | head -n 1)
    [ -n "$aside" ] || fail "the damaged slot was not set aside"
    expect_same "$work/slot1.before" "$aside"
    grep -qF '{"title" : "hair", "parts" : [1]}' "$data/autoSave.avatar" ||
        fail "the automatic save does not hold the avatar the failed load left on screen: $(cat "$data/autoSave.avatar")"
    ;;
autosave_unreadable)
    prepare
    printf '{"parts" : [{"title" : "hair", "parts" : [2]}]}' >"$data/autoSave.avatar"
    cp "$data/autoSave.avatar" "$work/autosave.before"
    chmod 000 "$data/autoSave.avatar"
    if [ "$(id -u)" -eq 0 ]; then
        # Root reads any file: the program runs as nobody, for whom the file is unreadable.
        command -v setpriv >/dev/null || skip "setpriv is not installed: cannot run the program as another user"
        id nobody >/dev/null 2>&1 || skip "no user nobody to run the program as"
        chown -R nobody "$work"
        chmod 000 "$data/autoSave.avatar"
        runner=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
        "${runner[@]}" test -x "$program" || skip "nobody cannot run $program"
        "${runner[@]}" test -r "$(dirname "$program")/../resources/xml/avatar.xml" ||
            skip "nobody cannot read the built-in resources next to $program"
        "${runner[@]}" test -w "$data" || skip "nobody cannot reach $data"
    fi
    run autosave-unreadable.script
    expect_status 0
    expect_output "autosave-unreadable.script: 6 of 6 commands run, 0 failed"
    expect_count 1 "Alert: Not loaded: The avatar from your last visit could not be read, so the editor starts afresh. Its file is kept: $data/autoSave.avatar.corrupt-"
    expect_count 1 "Alert:"
    aside=$(ls "$data"/autoSave.avatar.corrupt-* 2>/dev/null | head -n 1)
    [ -n "$aside" ] || fail "the unreadable automatic save was not set aside"
    chmod 600 "$aside"
    expect_same "$work/autosave.before" "$aside"
    [ -f "$data/autoSave.avatar" ] || fail "no new automatic save was written"
    ;;
autosave_blocked)
    prepare
    mkdir "$data/autoSave.avatar"
    printf 'kept\n' >"$data/autoSave.avatar/note"
    run autosave-unreadable.script
    expect_status 0
    expect_output "autosave-unreadable.script: 6 of 6 commands run, 0 failed"
    expect_count 1 "Alert: Not loaded: The avatar from your last visit could not be read, so the editor starts afresh. Its file is kept: $data/autoSave.avatar"
    expect_count 1 "Alert:"
    expect_output "is left as it is: no automatic save replaces it in this run"
    [ "$(cat "$data/autoSave.avatar/note")" = kept ] || fail "the folder in the automatic save's place was changed"
    ls "$data"/autoSave.avatar.corrupt-* >/dev/null 2>&1 && fail "the folder was moved aside"
    ;;
autosave_kill)
    prepare
    (cd "$work" && exec "$program" --headless --screen 540x960 --dpi 160 --seed 1 --language en \
        --data-dir "$data" --script "$scripts/autosave-kill.script") >"$work/out.log" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        [ -e "$work/marker.png" ] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$work/marker.png" ] || {
        kill -9 $pid 2>/dev/null
        cat "$work/out.log"
        fail "the program did not reach the marker within a minute"
    }
    # The script's seconds run faster than real ones: a few real seconds more, as a user would let
    # pass before the system ends the app, for the writer to reach the disk.
    sleep 3
    kill -0 $pid 2>/dev/null || fail "the program ended before it could be killed"
    kill -9 $pid
    wait $pid 2>/dev/null
    cat "$work/out.log"
    [ -f "$data/autoSave.avatar" ] || fail "no automatic save after the kill"
    grep -qF '{"title" : "hair", "parts" : [1]}' "$data/autoSave.avatar" ||
        fail "the automatic save after the kill does not hold the change: $(cat "$data/autoSave.avatar")"
    cp "$data/autoSave.avatar" "$work/autosave.killed"
    # The same avatar saved by a quit is the very same bytes.
    run autosave-restart.script
    expect_status 0
    expect_output "autosave-restart.script: 2 of 2 commands run, 0 failed"
    expect_same "$work/autosave.killed" "$data/autoSave.avatar"
    ;;
slots_count)
    for count in 2147483647 2000000 -5 11 102; do
        prepare "{ \"NPA\": 0, \"Under16\": 1, \"SlotsCount\": $count }"
        run slots-count.script
        # The script's last check, that an eleventh slot is there, is the one that must fail.
        expect_status 1
        expect_output "slots-count.script: 8 of 8 commands run, 1 failed"
        expect_output "slots-count.script:11: no object Editor/SlotWindow/Card/Scroll/Slots/slot11"
        expect_output "Preference SlotsCount = $count is no slot count that rewards reach (10 to 100 in steps of 2): damaged, 10 slots"
    done
    ;;
*)
    fail "unknown case $name"
    ;;
esac
echo "PASSED: $name"
