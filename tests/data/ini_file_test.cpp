/*
 * Checks IniFile against real files in temporary directories. Lookups ignore case in section and
 * key names. Each setValue reaches the file at once and keeps comments, unknown keys and other
 * sections. A missing file reads as empty and is created on the first write, and a garbled file is
 * set aside while defaults apply. Reading back through a second IniFile on the same path shows
 * what reached disk rather than what the first object holds in memory.
 */
#include "data/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
// Returns the file's text decoded as UTF-8; the result of open is not checked, so an unreadable
// file gives an empty string and the text checks that follow fail.
QString readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
// Writes raw bytes, so a test can lay down exact file contents, including bytes that are not text.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // "[Config]" and "[config]" are two headings here; the lookups below expect keys from both to
    // be found under any spelling of the section name.
    write(path, "; shop settings\n[Config]\nCurOperCode = 007\n[config]\nDS=/srv/data/\n");
    IniFile ini(path);
    EXPECT_EQ(ini.value("config", "curopercode"), QStringLiteral("007"));
    EXPECT_EQ(ini.value("CONFIG", "ds"), QStringLiteral("/srv/data/"));
    // A key missing from the file gives back the supplied default, here "0".
    EXPECT_EQ(ini.value("set", "awokeday", "0"), QStringLiteral("0"));
    EXPECT_FALSE(ini.contains("set", "awokeflag"));
}

TEST(IniFile, WritesAtOnceKeepingCommentsAndUnknownKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    write(path, "; keep me\n[config]\nds=/old/\nmystery=42\n\n[other]\nx=1\n");
    IniFile ini(path);
    // Section and key are spelled differently from the file's "[config]" and "ds"; the checks
    // below expect the line to read "DS=/new/" and the old value to be gone.
    ASSERT_TRUE(ini.setValue("Config", "DS", "/new/"));
    // Adds a key in a section the file does not have yet.
    ASSERT_TRUE(ini.setValue("set", "awokeflag", "1"));
    ASSERT_TRUE(ini.setValue("config", "ibak", 2));
    const QString text = readAll(path);
    EXPECT_TRUE(text.contains("; keep me"));
    EXPECT_TRUE(text.contains("mystery=42"));
    EXPECT_TRUE(text.contains("DS=/new/"));
    EXPECT_FALSE(text.contains("/old/"));
    // Another reader sees every change without the first one being closed.
    IniFile again(path);
    EXPECT_EQ(again.value("config", "ds"), QStringLiteral("/new/"));
    EXPECT_TRUE(again.boolValue("SET", "AwokeFlag"));
    EXPECT_EQ(again.intValue("config", "ibak"), 2);
    EXPECT_EQ(again.value("other", "x"), QStringLiteral("1"));
}

TEST(IniFile, MissingFileIsEmptyAndCreatedOnFirstWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.loadProblem().isEmpty());
    EXPECT_EQ(ini.value("config", "ds"), QString());
    ASSERT_TRUE(ini.setValue("Config", "CurOperCode", "731"));
    // A fresh IniFile on the same path finds the value, so the first setValue created the file.
    EXPECT_EQ(IniFile(path).value("config", "curopercode"), QStringLiteral("731"));
}

TEST(IniFile, GarbledFileIsSetAsideAndDefaultsUsed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // The length 13 is passed explicitly so the embedded zero bytes stay in the array instead of
    // ending it.
    write(path, QByteArray("\xff\xfe\x00\x01garbage\x00\x80\x81", 13));
    IniFile ini;
    // The checks below expect load to report failure with a problem text, to rename the file to
    // path + ".bad", and to leave every lookup empty.
    EXPECT_FALSE(ini.load(path));
    EXPECT_FALSE(ini.loadProblem().isEmpty());
    EXPECT_EQ(ini.value("config", "ds"), QString());
    EXPECT_TRUE(QFile::exists(path + ".bad"));
    // Writing after a failed load creates a new file at the original path.
    ASSERT_TRUE(ini.setValue("config", "ds", "/x/"));
    EXPECT_EQ(IniFile(path).value("config", "ds"), QStringLiteral("/x/"));
}

TEST(IniFile, ValuesWithChineseAndEqualsSigns)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    // The value holds non-ASCII text and an "=" sign; reading it back whole means only the first
    // "=" on a line may separate key from value.
    ASSERT_TRUE(ini.setValue("Config", "CurImeName", "中文 - 拼音=双拼"));
    EXPECT_EQ(IniFile(dir.filePath("config.ini")).value("config", "CurImeName"), QStringLiteral("中文 - 拼音=双拼"));
}
