#include "print/template_installer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void write(const QString& folder, const QString& name, const QByteArray& text)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray read(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// A shop's home across two releases: what the shop changed survives the upgrade, what it did
// not change follows the new release.
TEST(TemplateInstaller, EditedTemplatesAreKeptAndUntouchedOnesUpgraded)
{
    QTemporaryDir root;
    const QString release1 = root.filePath("release1");
    const QString release2 = root.filePath("release2");
    const QString home = root.filePath("home/Qr"); // made by the first start
    for (const char* name : {"frBill.frf", "frList.frf", "frLabel.frf", "frGone.frf"})
        write(release1, name, QByteArray("v1 ") + name);
    for (const char* name : {"frBill.frf", "frList.frf", "frLabel.frf", "frNew.frf"})
        write(release2, name, QByteArray("v2 ") + name);

    TemplateInstaller::Result first = TemplateInstaller::install(release1, home);
    EXPECT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.copied, 4);
    EXPECT_EQ(read(home, "frBill.frf"), "v1 frBill.frf");

    // The shop redesigns the bill, deletes the label, and some tool renames the list's letter case.
    write(home, "frBill.frf", "our own bill");
    QFile::remove(QDir(home).filePath("frLabel.frf"));
    QFile::rename(QDir(home).filePath("frList.frf"), QDir(home).filePath("FRLIST.FRF"));
    // A second start of the same release changes nothing.
    const TemplateInstaller::Result again = TemplateInstaller::install(release1, home);
    EXPECT_EQ(again.copied, 1); // the deleted label comes back
    EXPECT_EQ(again.upgraded, 0);
    EXPECT_EQ(again.kept, 1);
    EXPECT_EQ(read(home, "frBill.frf"), "our own bill");

    const TemplateInstaller::Result upgrade = TemplateInstaller::install(release2, home);
    EXPECT_TRUE(upgrade.ok()) << upgrade.error.toStdString();
    EXPECT_EQ(read(home, "frBill.frf"), "our own bill");
    EXPECT_EQ(read(home, "FRLIST.FRF"), "v2 frList.frf") << "upgraded under the name the home uses";
    EXPECT_FALSE(QFile::exists(QDir(home).filePath("frList.frf")));
    EXPECT_EQ(read(home, "frLabel.frf"), "v2 frLabel.frf");
    EXPECT_EQ(read(home, "frNew.frf"), "v2 frNew.frf");
    EXPECT_EQ(read(home, "frGone.frf"), "v1 frGone.frf") << "no longer delivered, still the shop's";
    EXPECT_EQ(upgrade.copied, 1);
    EXPECT_EQ(upgrade.upgraded, 2);
    EXPECT_EQ(upgrade.kept, 1);

    // The shop puts the bill it was given back: from then on the bill follows the releases again.
    write(home, "frBill.frf", "v1 frBill.frf");
    TemplateInstaller::install(release2, home);
    EXPECT_EQ(read(home, "frBill.frf"), "v2 frBill.frf");
}

TEST(TemplateInstaller, TemplatesOfUnknownOriginAreKept)
{
    // A home filled by hand before the program kept a manifest: a file that differs from the
    // delivered one cannot be told from a shop's design, so it stays; an equal one is recorded and
    // follows later releases.
    QTemporaryDir root;
    const QString home = root.filePath("Qr");
    write(root.filePath("r1"), "frBill.frf", "v1 bill");
    write(root.filePath("r1"), "frList.frf", "v1 list");
    write(root.filePath("r2"), "frBill.frf", "v2 bill");
    write(root.filePath("r2"), "frList.frf", "v2 list");
    write(home, "frBill.frf", "v0 bill");
    write(home, "frList.frf", "v1 list");

    TemplateInstaller::install(root.filePath("r1"), home);
    TemplateInstaller::install(root.filePath("r2"), home);
    EXPECT_EQ(read(home, "frBill.frf"), "v0 bill");
    EXPECT_EQ(read(home, "frList.frf"), "v2 list");
}

TEST(TemplateInstaller, TheDeliveredFolderItselfIsLeftAlone)
{
    // Run from the build folder, the home's Qr/ is the delivered one.
    QTemporaryDir root;
    write(root.path(), "frBill.frf", "bill");
    const TemplateInstaller::Result result = TemplateInstaller::install(root.path(), root.path() + "/.");
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.copied + result.upgraded + result.kept, 0);
    EXPECT_FALSE(QFile::exists(root.filePath(TemplateInstaller::manifestName())));
}
