# Sourced by the tools' tests. peak_of LIMIT COMMAND...: runs the command in the background
# and prints its peak resident memory in kB as its status file last said it (VmHWM only
# grows), then its exit status; past LIMIT seconds it is killed and the status is 124.
# The loop starts no process of its own, so as not to slow what it watches.
# The memory is that of the process started: a shell function given as the command must
# end by exec'ing the program, or what is measured is the shell that runs it.
peak_of() {
  local limit=$1
  shift
  "$@" &
  local pid=$! hwm=0 key value ticks end=$((SECONDS + limit)) s=0
  exec {ticks}<> <(:)
  while kill -0 "$pid" 2>/dev/null; do
    while read -r key value _; do
      [ "$key" = VmHWM: ] && hwm=$value
    done <"/proc/$pid/status" 2>/dev/null || true
    if [ "$SECONDS" -ge "$end" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      s=124
      break
    fi
    read -r -t 0.02 -u "$ticks" _ || true
  done
  exec {ticks}>&-
  if [ "$s" = 124 ]; then
    wait "$pid" 2>/dev/null || true
  else
    wait "$pid" || s=$?
  fi
  echo "$hwm $s"
}
