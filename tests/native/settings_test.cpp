/*
 * Tests the password feature against FakePlatform. PasswordToggled sets or clears a password
 * through input boxes, StoredPassword reports the state of the stored file, and Unlock asks for
 * the password at start. Each test queues the box replies in ops.inputAnswers, then checks the
 * messages shown, the typing mode of each box and the files the fake holds. The fixture creates
 * the config folder first, because every call is given kConfig with its trailing backslash and the
 * password file is looked up directly inside it.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace velkor {
namespace {

using test::FakePlatform;

const std::string kConfig = "C:\\app\\软件配置\\";
// The full path tests read and write in ops.files to inspect or damage the stored password.
const std::string kFile = kConfig + kPasswordFileName;

class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override { ops.AddDir("C:\\app\\软件配置"); }
  // Sets a password through the box, as a user does.
  void Set(const std::string& password) {
    // Set clears messages and typing modes afterwards, so a test's own checks see only the calls
    // it makes itself; ASSERT ends the test at once if setting failed.
    ops.inputAnswers = {{true, password}};
    ASSERT_TRUE(PasswordToggled(ops, kConfig, true));
    ops.messages.clear();
    ops.inputTyping.clear();
  }
  FakePlatform ops;
};

TEST_F(PasswordTest, EmptyOrCancelledKeepsNoPassword) {
  // No reply is queued, so the box behaves as cancelled and the call reports that no password is
  // set.
  EXPECT_FALSE(PasswordToggled(ops, kConfig, true));  // cancelled
  ops.inputAnswers = {{true, ""}};
  EXPECT_FALSE(PasswordToggled(ops, kConfig, true));
  // Both the cancelled and the empty reply leave the same text with nothing after the colon, and
  // no password file is created.
  EXPECT_EQ(ops.messages, (std::vector<std::string>{"记录已更新，请牢记密码：", "记录已更新，请牢记密码："}));
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::None);
  EXPECT_FALSE(ops.files.count(kFile));
}

TEST_F(PasswordTest, StoredAsASlowSaltedHashNeverAsText) {
  ops.inputAnswers = {{true, "s3cret 密码"}};
  EXPECT_TRUE(PasswordToggled(ops, kConfig, true));
  EXPECT_EQ(ops.messages, std::vector<std::string>{"记录已更新，请牢记密码：s3cret 密码"});
  // The box for a new password shows what is typed, unlike the Masked boxes Unlock uses.
  EXPECT_EQ(ops.inputTyping, std::vector<Typing>{Typing::Shown});
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::Stored);
  // The fake records the iteration count of the key derivation, so this proves kPasswordIterations
  // reaches it.
  EXPECT_EQ(ops.derivedIterations, kPasswordIterations);
  EXPECT_EQ(ops.files[kFile].find("s3cret"), std::string::npos);
  // The same password again gets a new salt, so the files differ.
  const std::string first = ops.files[kFile];
  Set("s3cret 密码");
  EXPECT_NE(ops.files[kFile], first);
}

TEST_F(PasswordTest, AskedMaskedUpToThreeTimes) {
  Set("right");
  // answers are the queued replies, where false means the box was cancelled; opens is Unlock's
  // result; wrongSaid is how many wrong-password messages appear.
  const struct {
    std::vector<std::pair<bool, std::string>> answers;
    bool opens;
    size_t wrongSaid;
  } cases[] = {
      {{{true, "right"}}, true, 0},
      {{{true, "wrong"}, {true, "Right"}, {true, "right"}}, true, 2},
      {{{true, "a"}, {true, "b"}, {true, "c"}, {true, "right"}}, false, 3},
      {{{true, "a"}, {false, ""}}, false, 1},
      {{{true, ""}}, false, 1},
  };
  // Traces with a limit of 3: "wrong" then "Right" are two misses before "right" opens, so case
  // matters; a, b, c use up all three tries and the fourth reply is never read; "a" then cancel
  // gives one miss and no open; an empty reply counts as a miss.
  for (const auto& c : cases) {
    ops.inputAnswers = {c.answers.begin(), c.answers.end()};
    ops.messages.clear();
    ops.inputTyping.clear();
    EXPECT_EQ(Unlock(ops, kConfig, 3), c.opens) << c.answers.size();
    EXPECT_EQ(ops.messages, std::vector<std::string>(c.wrongSaid, "密码错误！"));
    // The expected vector is sized from the actual one, so only the mode of each box is checked,
    // not how many were shown.
    EXPECT_EQ(ops.inputTyping, std::vector<Typing>(ops.inputTyping.size(), Typing::Masked));
  }
}

TEST_F(PasswordTest, UntickingAsksForThePasswordFirst) {
  Set("right");
  ops.inputAnswers = {{true, "wrong"}};
  // A true result keeps the box ticked: the wrong reply leaves the password in place and adds the
  // wrong-password message.
  EXPECT_TRUE(PasswordToggled(ops, kConfig, false));
  // The queue is now empty, so the box is cancelled; this keeps the password and adds no message.
  EXPECT_TRUE(PasswordToggled(ops, kConfig, false));  // cancelled
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::Stored);
  ops.inputAnswers = {{true, "right"}};
  EXPECT_FALSE(PasswordToggled(ops, kConfig, false));
  EXPECT_EQ(ops.messages, (std::vector<std::string>{"密码错误！", "密码已清除！"}));
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::None);
  // With no password left, Unlock opens without asking, since no reply is queued.
  EXPECT_TRUE(Unlock(ops, kConfig, 3));
}

TEST_F(PasswordTest, DamagedFileNeverLocksOutAndIsKeptAside) {
  Set("right");
  const std::string whole = ops.files[kFile];
  // Three damaged forms: an empty file, the last three bytes cut off, and one byte put in front.
  for (const std::string& damaged : {std::string(), whole.substr(0, whole.size() - 3), std::string("x") + whole}) {
    ops.files[kFile] = damaged;
    ops.messages.clear();
    EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::Damaged);
    // A damaged file must not block the start: Unlock returns true, shows one message containing
    // 已损坏, and leaves the bytes untouched.
    EXPECT_TRUE(Unlock(ops, kConfig, 3));
    ASSERT_EQ(ops.messages.size(), 1u);
    EXPECT_NE(ops.messages[0].find("已损坏"), std::string::npos);
    EXPECT_EQ(ops.files[kFile], damaged) << "never overwritten by a start";
  }
  Set("new");
  // The loop ended on the "x" + whole form, so setting a new password moves exactly that content
  // to the .damaged file.
  EXPECT_EQ(ops.files[kFile + ".damaged"], "x" + whole);
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::Stored);
}

TEST_F(PasswordTest, FailuresSayWhyAndStoreNothing) {
  // randomFails makes salt generation fail, and unwritableFiles makes the write fail; each failure
  // gives one message that starts with the same prefix, checked through rfind at position 0.
  ops.randomFails = true;
  ops.inputAnswers = {{true, "pw"}};
  EXPECT_FALSE(PasswordToggled(ops, kConfig, true));
  ops.randomFails = false;
  ops.unwritableFiles.insert(kFile);
  ops.inputAnswers = {{true, "pw"}};
  EXPECT_FALSE(PasswordToggled(ops, kConfig, true));
  ASSERT_EQ(ops.messages.size(), 2u);
  for (const std::string& m : ops.messages) EXPECT_EQ(m.rfind("密码没有保存：", 0), 0u) << m;
  EXPECT_EQ(StoredPassword(ops, kConfig), PasswordState::None);

  // A file that is there but cannot be read can be neither kept aside nor replaced.
  ops.unwritableFiles.clear();
  ops.messages.clear();
  ops.files[kFile] = "held by another program";
  // The content stays in ops.files while reads of it fail, so the test can check it is neither
  // replaced nor copied aside.
  ops.unreadableFiles.insert(kFile);
  ops.inputAnswers = {{true, "pw"}};
  EXPECT_FALSE(PasswordToggled(ops, kConfig, true));
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_EQ(ops.messages[0].rfind("密码没有保存：", 0), 0u) << ops.messages[0];
  EXPECT_EQ(ops.files[kFile], "held by another program");
  EXPECT_FALSE(ops.files.count(kFile + ".damaged"));
}

}  // namespace
}  // namespace velkor
