// The settings file: where it is loaded from, saving it, its values, and the
// operations used before it was loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "platform/paths_state.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/sized_text.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::logged;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;
using lumo::testing_support::textOfSize;

// Every test starts from resetState, then points the program's folder at `base` and the per-user
// folder at `user`. TearDown resets again, so no config or path carries into the next test.
class ConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    // The state is reset first so that the two path setters below are not wiped by it.
    resetState();
    setBasePath(base.path());
    setWritePath(user.path());
  }
  void TearDown() override { resetState(); }

  // The names the settings operations build: the folders end in "/" already.
  std::string baseFile() const { return base.path() + "//config.ini"; }
  // The loader prints names in this doubled-slash form, so expected log lines built from these
  // helpers match its output character for character.
  std::string userFile() const { return user.path() + "//config.ini"; }

  // Runs loadConfig and keeps only the text it wrote to the captured output, which is the loader's
  // report lines.
  static std::string load() {
    return logged([] { loadConfig(); }).out;
  }

  // These members are built before SetUp runs, so base.path() and user.path() are already valid
  // there.
  TempFolder base{"lumo_config_base"};
  TempFolder user{"lumo_config_user"};
};

// ---- Loading and its fallback -------------------------------------------------

enum class Source { User, Base, None };

// One row of the loading table: what to place at each folder's config.ini, which file the loader
// should report, and what [a] b reads afterwards.
struct FallbackCase {
  const char* name;
  const char* userContent;  // nullptr: no file; "/": a folder in its place; "|": a named pipe
  // Takes the same markers as userContent.
  const char* baseContent;
  Source loaded;
  const char* value;  // of section "a", key "b"
};

// gtest prints a failing parameter by its name instead of dumping its bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class ConfigLoad : public ConfigTest, public testing::WithParamInterface<FallbackCase> {
 protected:
  // Creates nothing for nullptr, an empty folder for "/", a named pipe for "|", and a regular file
  // with that text for anything else.
  void place(const TempFolder& folder, const char* content) {
    if (!content) return;
    if (std::string(content) == "/") {
      std::filesystem::create_directory(folder / "config.ini");
    } else if (std::string(content) == "|") {
      // Each pipe is held in `pipes`, so it stays in place for the whole test.
      pipes.push_back(std::make_unique<NamedPipe>(folder / "config.ini"));
    } else {
      folder.write("config.ini", content);
    }
  }

  // Owns the named pipes made by place.
  std::vector<std::unique_ptr<NamedPipe>> pipes;
};

TEST_P(ConfigLoad, TakesThePerUserFileThenTheProgramsThenNothing) {
  const FallbackCase& c = GetParam();
  // Only cases that use "|" need named pipes, so the rest run everywhere. Comparing with "|"s
  // compares text, not pointers.
  if ((c.userContent && c.userContent == "|"s) || (c.baseContent && c.baseContent == "|"s)) {
    LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe");
  }
  place(user, c.userContent);
  place(base, c.baseContent);

  // Both files are in place before the single load.
  std::string out = load();

  // A name that is there but not a regular file is passed over with a line.
  auto refused = [](const char* content, const std::string& file) {
    // Only a folder or a pipe counts as a name that is there but refused. A missing file (nullptr)
    // prints no line.
    bool there = content && (std::string(content) == "/" || std::string(content) == "|");
    return there ? "unable to read config file: " + file + "\r\n" : std::string();
  };
  // The per-user file is tried first. For PerUserNameIsAFolder the expected text is "unable to
  // read config file: <user>" followed by "loaded config from <base>".
  std::string tried = refused(c.userContent, userFile());
  // Once the per-user file loads, the program's file is never tried, so its refusal line is
  // expected only for Base and None.
  if (c.loaded != Source::User) tried += refused(c.baseContent, baseFile());
  switch (c.loaded) {
    case Source::User: EXPECT_EQ(out, tried + "loaded config from " + userFile() + "\r\n"); break;
    case Source::Base: EXPECT_EQ(out, tried + "loaded config from " + baseFile() + "\r\n"); break;
    case Source::None: EXPECT_EQ(out, tried + "no config file loaded\r\n"); break;
  }
  // Even when nothing loads, a config exists, so the read below gives "" instead of hitting the
  // missing-config assertion.
  ASSERT_TRUE(pathState.config.has_value());
  EXPECT_EQ(getConfigValue("a", "b"), c.value);
}

// The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Config, ConfigLoad,
    testing::Values(FallbackCase{"NoFileAnywhere", nullptr, nullptr, Source::None, ""},
                    FallbackCase{"OnlyInTheProgramsFolder", nullptr, "[a]\nb=base\n", Source::Base, "base"},
                    FallbackCase{"OnlyPerUser", "[a]\nb=user\n", nullptr, Source::User, "user"},
                    FallbackCase{"PerUserWins", "[a]\nb=user\n", "[a]\nb=base\n", Source::User, "user"},
                    // An empty file opens fine, so it is the one loaded.
                    FallbackCase{"EmptyPerUserFileWins", "", "[a]\nb=base\n", Source::User, ""},
                    FallbackCase{"PerUserNameIsAFolder", "/", "[a]\nb=base\n", Source::Base, "base"},
                    FallbackCase{"BothNamesAreFolders", "/", "/", Source::None, ""},
                    // Reading a pipe would wait for a writer: only regular files count.
                    FallbackCase{"PerUserNameIsANamedPipe", "|", "[a]\nb=base\n", Source::Base, "base"},
                    FallbackCase{"BothNamesAreNamedPipes", "|", "|", Source::None, ""}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// With no file, the loader leaves an empty config. Updates create the section and key as needed,
// and a missing key or section reads as "".
TEST_F(ConfigTest, NothingLoadedLeavesAnEmptyConfigToFill) {
  EXPECT_EQ(load(), "no config file loaded\r\n");
  EXPECT_TRUE(pathState.config->empty());
  updateConfigValue("keys", "up", "w");
  EXPECT_EQ(getConfigValue("keys", "up"), "w");
  EXPECT_EQ(getConfigValue("keys", "down"), "");
  EXPECT_EQ(getConfigValue("other", "up"), "");
}

// The unclosed "[broken" header stops parsing. "top" in the unnamed section "" and [a] b are kept,
// nothing after the error is kept, and [a] c from the program's file is not merged in.
TEST_F(ConfigTest, ASyntaxErrorKeepsWhatCameBeforeIt) {
  user.write("config.ini", "top = 1\n[a]\nb = 2\n[broken\nc = 3\n[d]\ne = 4\n");
  base.write("config.ini", "[a]\nc = base\n");

  EXPECT_EQ(load(), "loaded config from " + userFile() + "\r\n");
  EXPECT_EQ(getConfigValue("", "top"), "1");
  EXPECT_EQ(getConfigValue("a", "b"), "2");
  EXPECT_EQ(getConfigValue("a", "c"), "");
  EXPECT_EQ(getConfigValue("d", "e"), "");
}

// A config.ini past its cap counts as one that cannot be read, with a line
// naming it; one at the cap is read whole.
TEST_F(ConfigTest, AFilePastTheCapIsNamedAndTheNextOneTried) {
  // The exact prefix of the line written for an oversized file.
  const std::string tooLarge = "config file too large (over 1 MiB): ";
  struct Case {
    const char* name;
    size_t userBytes, baseBytes;  // 0: no file
    std::string out;
    const char* value;
  };
  // These cases sit on the boundary: exactly maxConfigFileBytes loads, one byte more is refused
  // and the next file is tried.
  const Case cases[] = {
      {"per-user file at the cap", maxConfigFileBytes, 0, "loaded config from " + userFile() + "\r\n", "user"},
      {"per-user file past the cap", maxConfigFileBytes + 1, maxConfigFileBytes,
       tooLarge + userFile() + "\r\nloaded config from " + baseFile() + "\r\n", "base"},
      {"both past the cap", maxConfigFileBytes + 1, maxConfigFileBytes + 1,
       tooLarge + userFile() + "\r\n" + tooLarge + baseFile() + "\r\nno config file loaded\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with neither file present. Removing a file that is absent is not an error.
    std::filesystem::remove(user / "config.ini");
    std::filesystem::remove(base / "config.ini");
    if (c.userBytes) user.write("config.ini", textOfSize("[a]\nb=user\n", c.userBytes));
    if (c.baseBytes) base.write("config.ini", textOfSize("[a]\nb=base\n", c.baseBytes));
    // Clears the previous case's config, so has_value below reflects only this load.
    pathState.config.reset();

    EXPECT_EQ(load(), c.out);
    ASSERT_TRUE(pathState.config.has_value());
    EXPECT_EQ(getConfigValue("a", "b"), c.value);
  }
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(ConfigTest, SavesToThePerUserFileAndLogsBothSteps) {
  // Loads first, because saving without a loaded config fails, as ConfigBeforeLoad shows.
  load();
  updateConfigValue("keys", "up", "w");
  std::string out = logged([] { saveConfig(); }).out;
  EXPECT_EQ(out, "saving config to " + userFile() + "\r\nsaved config to " + userFile() + "\r\n");
  // Only the per-user file is written, as "[section]" followed by "key=value" with no spaces. The
  // program's folder is left untouched.
  EXPECT_EQ(user.read("config.ini"), "[keys]\nup=w\n");
  EXPECT_FALSE(std::filesystem::exists(base / "config.ini"));

  // Drops the in-memory config and reloads it, proving the saved file round-trips.
  pathState.config.reset();
  EXPECT_EQ(load(), "loaded config from " + userFile() + "\r\n");
  EXPECT_EQ(getConfigValue("keys", "up"), "w");
}

struct SavedValue {
  std::string section, key, value;
};

TEST_F(ConfigTest, EverySavedValueLoadsBackUnchanged) {
  // Each value needs quoting or escaping: quotes, line breaks, backslashes, comment and header
  // characters, control and non-ASCII bytes, an embedded NUL kept by the ""s literal, surrounding
  // spaces, a bracketed section name, and keys in the unnamed section "".
  const std::vector<SavedValue> values = {
      {"keys", "up", "w"},
      {"keys", "name", "two words"},
      {"keys", "empty", ""},
      {"", "top", "before any section"},
      {"text", "quoted", "say \"hi\"\nand\r\nbye"},
      {"text", "ends in a quote", "6\" nails\""},
      {"text", "triple", "a\"\"\"b"},
      {"text", "path", "C:\\games\\pegwick\\"},
      {"text", "comment marks", "# not ; a comment = : [x]"},
      {"text", "bytes", "\t\x01\x7f\xc3\xa9 \0end"s},
      {"text", "padded", "  spaces around  "},
      {"odd [section] \"name\"", "--option", "v:1"},
      {"", "--window", "fullscreen"},
  };
  load();
  for (const SavedValue& v : values) updateConfigValue(v.section, v.key, v.value);
  logged([] { saveConfig(); });
  // A copy of the whole in-memory config after saving. The comparison at the end then covers every
  // entry, not only the listed ones.
  Settings saved = *pathState.config;

  pathState.config.reset();
  EXPECT_EQ(load(), "loaded config from " + userFile() + "\r\n");
  for (const SavedValue& v : values) {
    EXPECT_EQ(getConfigValue(v.section, v.key), v.value) << "[" << v.section << "] " << v.key;
  }
  // On failure this prints the file's text, to show how each value was written.
  EXPECT_TRUE(*pathState.config == saved) << user.read("config.ini");
}

TEST_F(ConfigTest, AnUnwritableFileIsReportedAndTheConfigKept) {
  load();
  updateConfigValue("keys", "up", "w");
  // The copy is compared after each failed save to prove the in-memory config is unchanged.
  const Settings before = *pathState.config;
  // A folder where the file belongs, then a per-user folder that is missing.
  std::filesystem::create_directory(user / "config.ini");
  // The first pass has a folder where config.ini belongs. The second points the write path at a
  // folder that does not exist, which the save must not create.
  for (const std::string& folder : {user.path(), user / "missing"}) {
    setWritePath(folder);
    std::string path = folder + "//config.ini";
    std::string out = logged([] { saveConfig(); }).out;
    EXPECT_EQ(out, "saving config to " + path + "\r\nerror saving config\r\n");
    EXPECT_TRUE(*pathState.config == before);
  }
  EXPECT_FALSE(std::filesystem::exists(user / "missing"));
  // The temporary file a save writes first is never left behind.
  EXPECT_FALSE(std::filesystem::exists(user / "config.ini.part"));
}

// A config.ini marked read-only is left as it is, by root too; one that may
// be written is replaced and keeps its permissions.
TEST_F(ConfigTest, AReadOnlyFileIsKeptAndAWritableOneKeepsItsPermissions) {
  // Skipped where the system has no POSIX permission bits.
  LUMO_SKIP_WITHOUT(posixModes, "POSIX modes");
  load();
  updateConfigValue("keys", "up", "w");
  struct Case {
    mode_t mode;
    bool saved;
  };
  // Modes 0444 and 0400 lack the owner write bit and must refuse the save. Modes 0600 and 0640
  // have it and must accept it.
  for (const Case& c : {Case{0444, false}, Case{0400, false}, Case{0600, true}, Case{0640, true}}) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    // write returns the full path of the file it created.
    const std::string path = user.write("config.ini", "[keys]\nup=old\n");
    ::chmod(path.c_str(), c.mode);
    std::string out = logged([] { saveConfig(); }).out;
    EXPECT_EQ(out, "saving config to " + userFile() + "\r\n" +
                       (c.saved ? "saved config to " + userFile() : std::string("error saving config")) + "\r\n");
    EXPECT_EQ(user.read("config.ini"), c.saved ? "[keys]\nup=w\n" : "[keys]\nup=old\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Only the permission bits are compared, leaving out the file-type bits. For example, 0640
    // must still read 0640 after the file has been replaced.
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    // Exactly one name remains, so no temporary file is left next to the config.
    EXPECT_EQ(user.names(), std::set<std::string>{"config.ini"});
    ::chmod(path.c_str(), 0600);
  }
}

// A config.ini that is a link, say into a folder of dotfiles, stays a link:
// the file it leads to gets the new content.
TEST_F(ConfigTest, SavingThroughALinkReplacesWhatItLeadsToAndKeepsTheLink) {
  // Skipped where symbolic links cannot be made.
  LUMO_SKIP_WITHOUT(symlinks, "symlinks");
  namespace fs = std::filesystem;
  TempFolder elsewhere{"lumo_config_target"};
  // The relative case, "../<name>/pegwick.ini", only resolves if both temporary folders share a
  // parent.
  const std::string elsewhereName = lumo::utf8String(fs::path(elsewhere.path()).filename());
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link in the per-user folder -> where it leads
    std::string target;                                      // in `elsewhere`, the file finally written
    std::set<std::string> userNames, elsewhereNames;         // the folders' names afterwards
  };
  // Covers a relative link to an existing file, an absolute link to a file not yet created, and a
  // chain of two links.
  const std::vector<Case> cases = {
      {"relative link", {{"config.ini", "../" + elsewhereName + "/pegwick.ini"}}, "pegwick.ini",
       {"config.ini"}, {"pegwick.ini"}},
      {"absolute link to a file not yet there", {{"config.ini", elsewhere / "new.ini"}}, "new.ini",
       {"config.ini"}, {"new.ini"}},
      {"link to a link", {{"config.ini", "middle.ini"}, {"middle.ini", elsewhere / "final.ini"}}, "final.ini",
       {"config.ini", "middle.ini"}, {"final.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are cleared between cases. Removing a link removes the link itself, not its
    // target.
    for (const auto& name : user.names()) fs::remove(user / name);
    for (const auto& name : elsewhere.names()) fs::remove(elsewhere / name);
    // Every target except new.ini exists beforehand with the old content.
    if (c.target != "new.ini") elsewhere.write(c.target, "[keys]\nup=old\n");
    // create_symlink(to, link) stores `to` as the link's text, which read_symlink returns below.
    for (const auto& [link, to] : c.links) fs::create_symlink(to, user / link);
    pathState.config.reset();
    load();
    // The case name is the saved value. It contains spaces, so the expected file holds it in
    // quotes, e.g. up="relative link".
    updateConfigValue("keys", "up", c.name);

    std::string out = logged([] { saveConfig(); }).out;

    EXPECT_EQ(out, "saving config to " + userFile() + "\r\nsaved config to " + userFile() + "\r\n");
    for (const auto& [link, to] : c.links) {
      ASSERT_TRUE(fs::is_symlink(user / link)) << link;
      EXPECT_EQ(fs::read_symlink(user / link), to) << link;
    }
    // The new content lands in the final target of the chain, while every link keeps its original
    // text.
    EXPECT_EQ(elsewhere.read(c.target), "[keys]\nup=\"" + std::string(c.name) + "\"\n");
    EXPECT_EQ(user.names(), c.userNames);
    EXPECT_EQ(elsewhere.names(), c.elsewhereNames);
  }
}

// A save through a link loop, or through a link into a missing folder, fails with "error saving
// config".
TEST_F(ConfigTest, ALinkThatLeadsNowhereIsNotWrittenThrough) {
  LUMO_SKIP_WITHOUT(symlinks, "symlinks");
  namespace fs = std::filesystem;
  load();
  updateConfigValue("keys", "up", "w");
  // A loop of two links, then a link into a folder that does not exist.
  fs::create_symlink("loop.ini", user / "config.ini");
  fs::create_symlink("config.ini", user / "loop.ini");
  std::string out = logged([] { saveConfig(); }).out;
  EXPECT_EQ(out, "saving config to " + userFile() + "\r\nerror saving config\r\n");
  fs::remove(user / "loop.ini");
  fs::remove(user / "config.ini");
  // An absolute link whose folder does not exist. The save must fail, leave the link as it was,
  // and create no folder.
  fs::create_symlink(user / "missing/config.ini", user / "config.ini");
  out = logged([] { saveConfig(); }).out;
  EXPECT_EQ(out, "saving config to " + userFile() + "\r\nerror saving config\r\n");
  ASSERT_TRUE(fs::is_symlink(user / "config.ini"));
  EXPECT_EQ(fs::read_symlink(user / "config.ini"), user / "missing/config.ini");
  EXPECT_EQ(user.names(), std::set<std::string>{"config.ini"});
}

// ---- Before loading --------------------------------------------------------------

struct BeforeLoadCase {
  const char* name;
  std::function<void()> operation;
  // True only for saveConfig, which prints its "saving config to" line before the assertion fails.
  bool logsSaving;
};

void PrintTo(const BeforeLoadCase& c, std::ostream* os) { *os << c.name; }

// Runs each operation with no config loaded.
class ConfigBeforeLoad : public ConfigTest, public testing::WithParamInterface<BeforeLoadCase> {};

TEST_P(ConfigBeforeLoad, FailsWithTheMissingConfigAssertion) {
  const BeforeLoadCase& c = GetParam();
  // Standard output is captured directly, since the operation is expected to throw.
  testing::internal::CaptureStdout();
  try {
    c.operation();
    // Reached only if the operation returned instead of throwing.
    ADD_FAILURE() << c.name << " ran without a config";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Assertion);
    // The assertion's message must match this text exactly.
    EXPECT_STREQ(e.what(), "\n  not (config == nil) ");
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, c.logsSaving ? "saving config to " + userFile() + "\r\n" : "");
  // A failed operation creates neither a config nor a file.
  EXPECT_FALSE(pathState.config.has_value());
  EXPECT_FALSE(std::filesystem::exists(user / "config.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Config, ConfigBeforeLoad,
    testing::Values(BeforeLoadCase{"Save", [] { saveConfig(); }, true},
                    BeforeLoadCase{"Update", [] { updateConfigValue("keys", "up", "w"); }, false},
                    BeforeLoadCase{"Get", [] { getConfigValue("a", "b"); }, false}),
    [](const testing::TestParamInfo<BeforeLoadCase>& info) { return std::string(info.param.name); });

}  // namespace
