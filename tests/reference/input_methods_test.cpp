/*
 * Tests InputMethods. The parsers turn an ibus engine listing and an fcitx5 method tuple into
 * names without keyboard layouts. choices() merges the stored name with the names found.
 * discover() runs the frameworks' programs from the given folders and gives up after the timeout
 * in milliseconds. Discovery is driven by shell scripts written to a temporary folder, which print
 * fixed text and exit with a chosen code.
 */
#include "reference/input_methods.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Lines starting with "language:" are headers and the indented lines are engines; the xkb keyboard
// layout is expected to be dropped.
const char* kIbusEngines = "language: Chinese\n"
                           "  libpinyin - Intelligent Pinyin\n"
                           "  rime - 中州韻\n"
                           "language: English\n"
                           "  xkb:us::eng - English (US)\n"
                           "language: Other\n"
                           "  table\n";

// Each tuple lists an id, a name and further fields; the keyboard entry is expected to be dropped
// and each remaining entry becomes "id - name".
const char* kFcitxMethods =
    "([('keyboard-us', 'Keyboard - English (US)', '', 'input-keyboard', 'En', 'en', false), "
    "('pinyin', 'Pinyin', '拼音', 'fcitx-pinyin', '拼', 'zh_CN', true), "
    "('wbx', 'Wubi', '五笔', 'fcitx-wbx', '五', 'zh_CN', true)],)\n";

// A folder of stand-ins for the frameworks' programs, each printing its text and ending with its code.
class FakePrograms {
public:
    void add(const QString& name, const QString& output, int exitCode = 0, bool hang = false)
    {
        QFile script(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The quoted heredoc prints the output as written, with no shell expansion. The output
        // must end in a newline so that END starts its own line.
        QString text = QStringLiteral("#!/bin/sh\ncat <<'END'\n%1END\n").arg(output);
        if (hang)
            text += QStringLiteral("exec sleep 30\n");
        text += QStringLiteral("exit %1\n").arg(exitCode);
        script.write(text.toUtf8());
        script.close();
        // The script must be executable by its owner for discover() to run it.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList folders() const { return {m_dir.path()}; }

private:
    // The folder is removed along with the object, so each scoped case below starts with a fresh
    // set of programs.
    QTemporaryDir m_dir;
};

} // namespace

TEST(InputMethods, TheFrameworksListsAreReadWithoutKeyboardLayouts)
{
    EXPECT_EQ(InputMethods::parseIbusEngines(QString::fromUtf8(kIbusEngines)),
              (QStringList{"libpinyin - Intelligent Pinyin", "rime - 中州韻", "table"}));
    EXPECT_EQ(InputMethods::parseFcitxInputMethods(QString::fromUtf8(kFcitxMethods)),
              (QStringList{"pinyin - Pinyin", "wbx - Wubi"}));
    EXPECT_EQ(InputMethods::parseIbusEngines("Can't connect to IBus.\n"), QStringList());
    EXPECT_EQ(InputMethods::parseFcitxInputMethods(""), QStringList());
}

TEST(InputMethods, TheStoredNameIsAlwaysOffered)
{
    const QStringList found = {"libpinyin - Intelligent Pinyin", "table"};
    // A stored name that was not found is put first. A name already found is not repeated, and a
    // blank stored name is dropped.
    EXPECT_EQ(InputMethods::choices("中文 - 微软拼音", found),
              (QStringList{"中文 - 微软拼音", "libpinyin - Intelligent Pinyin", "table"}));
    EXPECT_EQ(InputMethods::choices("table", found), found);
    EXPECT_EQ(InputMethods::choices(" ", found), found);
    EXPECT_EQ(InputMethods::choices("中文 - 微软拼音", {}), QStringList{"中文 - 微软拼音"});
}

TEST(InputMethods, DiscoveryAsksARunningFrameworkAndGivesUpOnOneThatHangs)
{
    {
        SCOPED_TRACE("ibus");
        FakePrograms programs;
        programs.add("ibus", QString::fromUtf8(kIbusEngines));
        programs.add("fcitx5-remote", "pinyin\n");
        // ibus answers first here, so fcitx5 is never listed.
        EXPECT_EQ(InputMethods::discover(5000, programs.folders()),
                  (QStringList{"libpinyin - Intelligent Pinyin", "rime - 中州韻", "table"}));
    }
    {
        SCOPED_TRACE("fcitx5, ibus not running");
        FakePrograms programs;
        programs.add("ibus", "Can't connect to IBus.\n", 1);
        programs.add("fcitx5-remote", "pinyin\n");
        // When ibus exits with 1, a successful fcitx5-remote leads to asking gdbus for the full
        // method list.
        programs.add("gdbus", QString::fromUtf8(kFcitxMethods));
        EXPECT_EQ(InputMethods::discover(5000, programs.folders()),
                  (QStringList{"pinyin - Pinyin", "wbx - Wubi"}));
    }
    {
        SCOPED_TRACE("fcitx5 without its controller: the current method only");
        FakePrograms programs;
        programs.add("fcitx5-remote", "pinyin\n");
        programs.add("gdbus", "Error: no such method\n", 1);
        // If gdbus fails, only the current method printed by fcitx5-remote is offered.
        EXPECT_EQ(InputMethods::discover(5000, programs.folders()), QStringList{"pinyin"});
    }
    {
        SCOPED_TRACE("fcitx5 not running: its controller is not asked");
        FakePrograms programs;
        programs.add("fcitx5-remote", "", 1);
        programs.add("gdbus", QString::fromUtf8(kFcitxMethods));
        EXPECT_EQ(InputMethods::discover(5000, programs.folders()), QStringList());
    }
    {
        SCOPED_TRACE("a framework that hangs");
        FakePrograms programs;
        programs.add("ibus", QString::fromUtf8(kIbusEngines), 0, true);
        // The 300 ms limit is reached long before the 30 s sleep ends, and nothing is offered.
        EXPECT_EQ(InputMethods::discover(300, programs.folders()), QStringList());
    }
    {
        SCOPED_TRACE("none installed");
        QTemporaryDir empty;
        EXPECT_EQ(InputMethods::discover(300, {empty.path()}), QStringList());
    }
}
