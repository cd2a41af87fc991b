// Recording the input changes of a session into a file and feeding them
// back, update by update, in place of the devices.
#include "lumo/input_session.hpp"

#include <algorithm>
#include <memory>

#include "lumo/input_state.hpp"
#include "lumo/loop_state.hpp"
#include "lumo/random_state.hpp"

namespace lumo {

namespace {

// The session being written: the file, opened at recordInput and put in
// place at stopRecording, and the updates counted since the first.
struct SessionRecorder {
  std::unique_ptr<FileWriter> file;
  std::string pending;    // lines of the update in progress, written after it
  bool counting = false;  // an update has begun since recordInput
  int64_t updates = 0;
};

// The session being fed: its changes, the next one to apply, the updates
// fed so far, and the device list it set aside.
struct SessionPlayer {
  std::string path{};
  InputSession session{};
  size_t next = 0;
  int64_t updates = 0;
  bool started = false;  // the first update of the replay has begun
  ReplayPace pace = ReplayPace::RealTime;
  ReplayEndFunc onEnd{};
  std::vector<LumoController> liveDevices{};  // the game controllers, back at the end
};

struct SessionState {
  SessionRecorder recorder;
  std::optional<SessionPlayer> player;
};

SessionState sessionState;

void keep(const InputChange& c) {
  SessionRecorder& r = sessionState.recorder;
  if (!r.file) return;
  InputChange stamped = c;
  stamped.update = r.updates;
  r.pending += sessionChangeText(stamped);
}

void writePending() {
  SessionRecorder& r = sessionState.recorder;
  if (r.file && !r.pending.empty()) r.file->write(r.pending.data(), r.pending.size());
  r.pending.clear();
}

LumoController deviceAt(int32_t position) {
  const auto& list = inputState.controllers;
  if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
  return list[position];
}

// A device that existed when the session was recorded: a record without
// an SDL handle, announced as opening one is.
LumoController replayedDevice(const InputChange& c) {
  auto record = std::make_shared<ControllerRecord>();
  record->id = c.number;
  record->kind = ControllerKind::Gamepad;
  record->name = c.name;
  record->hasName = !c.name.empty();
  record->deadzone = 0.5;
  announceController(record);
  return record;
}

void addDevice(const LumoController& record) {
  addController(record);
  output("added controller");
  try {
    if (auto added = loopState.controllerAddedFunc) added(record);
  } catch (const std::exception&) {
    // As for a live device: the application's failure must not stop input.
  }
}

void removeDevice(const LumoController& record) {
  if (!record || record == inputState.controllers.front()) return;  // the keyboard stays
  if (auto removed = loopState.controllerRemovedFunc) removed(record);
  removeController(record);
}

void apply(const InputChange& c) {
  keep(c);
  InputState& s = inputState;
  switch (c.kind) {
    case ChangeKind::Key:
      if (c.number >= 0 && c.number < keyCount) pressCounter(s.keys[c.number], s.keyTaps[c.number], c.down);
      break;
    case ChangeKind::Button:
      if (LumoController d = deviceAt(c.device)) setButtonState(d, c.number, c.down);
      break;
    case ChangeKind::Axis:
      if (LumoController d = deviceAt(c.device)) setAxisValue(d, c.number, c.value);
      break;
    case ChangeKind::Added: addDevice(c.record ? c.record : replayedDevice(c)); break;
    case ChangeKind::Removed: removeDevice(deviceAt(c.device)); break;
    case ChangeKind::MouseButton:
      if (c.number < 0 || c.number >= mouseButtonCount) break;
      s.mouseButtonsDown[c.number] = c.down;
      // The counter of a release is left for the frame loop, so a short click still counts.
      if (c.down) s.mouseButtons[c.number] = 1;
      break;
    case ChangeKind::MouseMove:
      s.mouseDetected = true;
      s.mouseX = c.number;
      s.mouseY = c.y;
      break;
    case ChangeKind::Wheel: s.mouseWheel = c.number; break;
    case ChangeKind::Focus: setFocused(c.down); break;
  }
}

// The input state as changes from a released start, so that a replay that
// starts from nothing held reaches the state the session started in.
void keepCurrentState() {
  const InputState& s = inputState;
  for (size_t d = 0; d < s.controllers.size(); ++d) {
    const LumoController& c = s.controllers[d];
    auto device = static_cast<int32_t>(d);
    if (d > 0) keep({.kind = ChangeKind::Added, .number = c->id, .name = c->name});
    for (int32_t b = 0; b < buttonCount; ++b) {
      if (c->buttons[b] >= 1) keep({.kind = ChangeKind::Button, .device = device, .number = b, .down = true});
    }
    for (int32_t a = 0; a < axisCount; ++a) {
      if (c->axes[a].current != 0.0) keep({.kind = ChangeKind::Axis, .device = device, .number = a, .value = c->axes[a].current});
    }
  }
  for (int32_t k = 0; k < keyCount; ++k) {
    if (s.keys[k] >= 1) keep({.kind = ChangeKind::Key, .number = k, .down = true});
  }
  if (s.mouseDetected) keep({.kind = ChangeKind::MouseMove, .number = s.mouseX, .y = s.mouseY});
  for (int32_t b = 0; b < mouseButtonCount; ++b) {
    if (s.mouseButtonsDown[b]) keep({.kind = ChangeKind::MouseButton, .number = b, .down = true});
  }
  if (!loopState.focused) keep({.kind = ChangeKind::Focus, .down = false});
}

// Nothing held, nothing moved: where a replay starts and live input resumes.
void releaseAll() {
  InputState& s = inputState;
  if (!s.controllers.empty()) {
    ControllerRecord& keyboard = *s.controllers.front();
    keyboard.buttons = {};
    keyboard.tapped = {};
    keyboard.axes = {};
  }
  s.mouseX = s.mouseY = 0;
  s.mouseButtonsDown = {};
  s.mouseButtons = {};
  s.mouseWheel = 0;
  s.mouseDetected = false;
  s.keys = {};
  s.keyTaps = {};
  setFocused(true);
}

void beginReplay(SessionPlayer& p) {
  auto& list = inputState.controllers;
  if (!list.empty()) {
    p.liveDevices.assign(list.begin() + 1, list.end());
    list.resize(1);
  }
  releaseAll();
  p.started = true;
}

void endReplay() {
  SessionPlayer p = std::move(*sessionState.player);
  sessionState.player.reset();
  auto& list = inputState.controllers;
  if (!list.empty()) list.resize(1);
  list.insert(list.end(), p.liveDevices.begin(), p.liveDevices.end());
  releaseAll();
  // Back on the clock: the time the fast replay took is not owed to the game.
  loopState.lastTicks = platformTicks();
  output("replay ended: ", p.path);
  if (p.onEnd) p.onEnd();
}

}  // namespace

bool takeLiveChange(InputChange change) {
  if (replayingInput()) return false;
  apply(change);
  return true;
}

bool replayingInput() { return sessionState.player && sessionState.player->started; }

void sessionBeforeUpdate() {
  SessionRecorder& r = sessionState.recorder;
  if (r.file) r.counting = true;
  if (!sessionState.player) return;
  SessionPlayer& p = *sessionState.player;
  if (!p.started) beginReplay(p);
  if (p.updates >= p.session.updates) {
    endReplay();
    return;
  }
  const auto& changes = p.session.changes;
  while (p.next < changes.size() && changes[p.next].update == p.updates) apply(changes[p.next++]);
}

void sessionAfterUpdate() {
  SessionRecorder& r = sessionState.recorder;
  if (r.counting) {
    writePending();
    ++r.updates;
  }
  if (!sessionState.player || !sessionState.player->started) return;
  SessionPlayer& p = *sessionState.player;
  if (++p.updates >= p.session.updates) endReplay();
}

bool replayUnpaced() { return sessionState.player && sessionState.player->pace == ReplayPace::Unpaced; }

bool unpacedReplayDraws() {
  const SessionPlayer& p = *sessionState.player;
  // The last frame at least, whatever the ring keeps.
  return p.session.updates - p.updates <= std::max<int64_t>(framesKeptBack(), 1);
}

bool unpacedReplayLast() {
  const SessionPlayer& p = *sessionState.player;
  return p.session.updates - p.updates <= 1;
}

void finishSessions() { stopRecording(); }

void recordInput(const std::string& path) {
  FileWriter file = FileWriter::replacing(path);
  if (!file.opened()) throwIO("cannot open: " + path);
  stopRecording();
  SessionRecorder& r = sessionState.recorder;
  r = SessionRecorder{};
  r.file = std::make_unique<FileWriter>(std::move(file));
  const std::string header = sessionHeaderText(loopState.frameRate, randomState.s0, randomState.s1);
  r.file->write(header.data(), header.size());
  keepCurrentState();
  output("recording input to: ", path);
}

void stopRecording() {
  SessionRecorder& r = sessionState.recorder;
  if (!r.file) return;
  writePending();
  const std::string end = sessionEndText(r.updates);
  r.file->write(end.data(), end.size());
  FileWriter file = std::move(*r.file);
  const int64_t updates = r.updates;
  r = SessionRecorder{};
  if (file.commit() == SaveResult::Saved) {
    output("saved input session: ", file.path(), " (", updates, " updates)");
  } else {
    output("unable to write input session: ", file.path());
  }
}

bool replayInput(const std::string& path, ReplayEndFunc onEnd, ReplayPace pace) {
  FileRead read = readFileUpTo(path, maxSessionFileBytes);
  std::string refusal;
  ParsedSession parsed;
  switch (read.status) {
    case FileReadStatus::Read:
      parsed = parseSession(read.content);
      refusal = parsed.refusal;
      break;
    case FileReadStatus::Missing: refusal = "no such file"; break;
    case FileReadStatus::Refused: refusal = "not a readable file"; break;
    case FileReadStatus::TooLarge: refusal = "larger than 256 MiB"; break;
  }
  if (!parsed.session) {
    output("cannot replay input session: ", path, ": ", refusal);
    return false;
  }
  // A replay already running gives way, its devices back first.
  if (sessionState.player && sessionState.player->started) {
    sessionState.player->onEnd = nullptr;
    endReplay();
  }
  InputSession& session = *parsed.session;
  fps(session.rate);
  randomState.s0 = session.s0;
  randomState.s1 = session.s1;
  output("replaying input session: ", path, " (", session.updates, " updates)");
  sessionState.player = SessionPlayer{.path = path, .session = std::move(session), .pace = pace, .onEnd = std::move(onEnd)};
  return true;
}

void resetSessionState() {
  sessionState.recorder = SessionRecorder{};
  sessionState.player.reset();
}

int32_t frameCount() { return loopState.frame; }

double gameTime() { return loopState.frame * loopState.timeStep; }

}  // namespace lumo
