# Deterministic terminal noise for the hostile-input tests: chunks of random
# bytes, each ending in a broken or unknown escape sequence or in bad UTF-8.
# Each chunk is meant for one write to the terminal, so that a sequence is
# never split between two reads.

# What a chunk may end in. Esc is only ever followed by '[', 'O' or a
# letter here, so none of these is a lone Esc key.
noise_tails=(
  "1b 5b"                      # a control sequence with nothing after it
  "1b 5b 31 3b"                # one cut off among its parameters
  "1b 5b 31 3b 35"
  "1b 4f"                      # SS3 alone
  "1b 5b 39 39 7e"             # a key number no terminal sends
  "1b 5b 32 30 30 7e"          # a bracketed paste nobody asked for
  "1b 5b 3f 31 30 34 39 68"    # a private mode, as if echoed back
  "1b 71 77 65"                # Esc followed by letters
  "c3 28"                      # a lead byte without its continuation
  "e2 98"                      # a three-byte character cut short
  "f0 9f 98"
  "ed a0 80"                   # a UTF-16 surrogate
  "c0 af"                      # an overlong '/'
  "ff fe"
  "80"                         # a lone continuation byte
)

# A 31-bit linear congruential generator, so that every run and every bash
# version sends the same bytes.
noise_state=0
noise_next() {
  noise_state=$(((noise_state * 1103515245 + 12345) & 0x7fffffff))
  noise=$((noise_state >> 8))
}

# noise_chunks SEED COUNT [EXCLUDED_HEX...]: COUNT lines of hex bytes, one
# chunk each: 1 to 10 random bytes other than the excluded ones, then a tail.
noise_chunks() {
  local seed=$1 count=$2 excluded=" ${*:3} " chunk byte hex n i
  noise_state=$seed
  for ((n = 0; n < count; n++)); do
    chunk=""
    noise_next
    for ((i = noise % 10 + 1; i > 0;)); do
      noise_next
      byte=$((noise & 0xff))
      printf -v hex '%02x' "$byte"
      [[ $excluded == *" $hex "* ]] && continue
      chunk+="$hex "
      i=$((i - 1))
    done
    noise_next
    echo "$chunk${noise_tails[noise % ${#noise_tails[@]}]}"
  done
}

# send_noise PAUSE SEED COUNT [EXCLUDED_HEX...]: the chunks typed into the
# pane one by one, PAUSE seconds apart, longer than the game's wait for the
# rest of an escape sequence.
send_noise() {
  local pause=$1 chunk
  while read -r chunk; do
    # shellcheck disable=SC2086  # one argument per byte
    tmux_ send-keys -t "$pane" -H $chunk
    sleep "$pause"
  done < <(noise_chunks "${@:2}")
}

# All the chunks in one tmux command, so that they arrive together.
send_noise_at_once() {
  local chunk args=()
  while read -r chunk; do
    # shellcheck disable=SC2206  # one argument per byte
    args+=(send-keys -t "$pane" -H $chunk \;)
  done < <(noise_chunks "$@")
  tmux_ "${args[@]}"
}
