#!/usr/bin/env bash
# The reference server under sustained mixed money traffic on SQLite: 50 kept-alive connections of
# simulated players (packets, withdrawals, robs) for SECONDS (default 600), then a kill with SIGKILL
# and a start on the same file. Prints per minute the requests per second, p50/p99 latency and the
# largest size the write-ahead journal (server.db-wal) reached in that minute, then the time the
# restarted server took to answer. Fails when a request failed.
#
# usage: tools/measure/server_sustained.sh [SECONDS]
#   builds the release benchmark program first (./dev bench does the same); MAHJONG_JOBS applies.
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_RUN=${1:-600}
./dev bench --benchmark_filter='^$' >/dev/null
MAHJONG_SUSTAINED_SECONDS=$SECONDS_RUN MAHJONG_BIN_DIR=$(pwd)/build/release \
  exec build/release/tests/mahjong-bench --benchmark_filter=RedServerSustained
