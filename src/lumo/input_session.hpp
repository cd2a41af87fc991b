// Input sessions: the input changes applied to the state, kept in a file
// with the update each preceded (recordInput), and fed back in place of the
// devices (replayInput). "Session" and "changes" here, never "recording":
// that word belongs to the GIF of the last seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "support/files.hpp"

namespace lumo {

enum class ChangeKind : uint8_t { Key, Button, Axis, Added, Removed, MouseButton, MouseMove, Wheel, Focus };

// One change to the input state. Which fields count depends on the kind:
// Key: number (scancode), down. Button: device, number (button), down.
// Axis: device, number (axis), value. Added: number (device index), name,
// record (the opened device, live only). Removed: device. MouseButton:
// number (0-2), down. MouseMove: number (x), y. Wheel: number (steps).
// Focus: down (focused). `device` is a position in the device list.
struct InputChange {
  ChangeKind kind = ChangeKind::Key;
  int64_t update = 0;  // the update, counted from the session's first, that the change preceded
  int32_t device = 0;
  int32_t number = 0;
  int32_t y = 0;
  bool down = false;
  double value = 0.0;
  std::string name{};
  LumoController record{};
};

// What a session file holds.
struct InputSession {
  int32_t rate = 60;               // updates per second
  uint64_t s0 = 0, s1 = 0;         // the random generator at the start
  std::vector<InputChange> changes;  // in the order applied
  int64_t updates = 0;             // how many updates the session lasted
};

constexpr int32_t sessionFormatVersion = 1;
constexpr const char* sessionFormatName = "lumo input session";
// The largest session file read: 256 MiB, hours of play.
constexpr size_t maxSessionFileBytes = size_t{256} << 20;

// The file's text up to its end line: header, then one line per change.
std::string sessionHeaderText(int32_t rate, uint64_t s0, uint64_t s1);
std::string sessionChangeText(const InputChange& change);
std::string sessionEndText(int64_t updates);

// The session in `text`, or the reason it is refused ("truncated", "not an
// input session", "version 2 is newer than 1", "line 7: ...").
struct ParsedSession {
  std::optional<InputSession> session;
  std::string refusal;
};
ParsedSession parseSession(const std::string& text);

// A change reported by the devices: applied and kept in the session being
// recorded, unless a replay is feeding its own changes (then dropped).
// Returns whether it was applied.
bool takeLiveChange(InputChange change);
// Whether a replay is feeding changes in place of the devices.
bool replayingInput();

// The loop's hooks, around each update.
void sessionBeforeUpdate();
void sessionAfterUpdate();
// Whether a replay runs without the clock, and whether the update about to
// run must be drawn then (its frame is one the GIF ring keeps), and whether
// it is the replay's last.
bool replayUnpaced();
bool unpacedReplayDraws();
bool unpacedReplayLast();
// Ends the session being recorded when `run` returns, whatever ends it.
void finishSessions();
// No session recorded or replayed; a file being written is abandoned.
void resetSessionState();

}  // namespace lumo
