/*
 * Feeds the workbook reader hundreds of randomly damaged copies of good .xls, .xlsx and CSV
 * fixtures and checks that each one is either read whole or refused with a message. mutate applies
 * one to four random edits to a byte array. unzipAll and zipAll take an .xlsx apart into its named
 * entries and pack it again, so only one entry is damaged. The test cycles through the three kinds
 * in turn, writes each variant into a temporary directory, opens it, reads every sheet and counts
 * the outcomes. A fixed seed makes every run produce the same variants.
 */
#include "maintenance/workbook_reader.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <random>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened; the test asserts that
// every seed is non-empty, so a missing fixture fails there rather than fuzzing nothing.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tokens that make readers take other paths: numbers at their limits, markup, escapes.
const char* const kTokens[] = {"65535", "4294967295", "-1", "0", "1048577", "XFD", "ZZZZ99999999", "<c r=\"A1\"/>",
                               "<row r=\"999999999\">", "t=\"s\"", "<v>99999</v>", "_x0000_", "&#0;", "]]>", "\"", ",",
                               "\n", "\xff\xfe", "\xd0\xcf\x11\xe0", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>&a;"};

// Takes the data by value so the seed stays intact. It makes 1 to 4 edits, each of one of six
// kinds at a random position, and stops early once the array is empty, since the position is taken
// modulo its size.
QByteArray mutate(QByteArray data, std::mt19937& rng)
{
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !data.isEmpty(); ++e) {
        const int pos = int(rng() % data.size());
        switch (rng() % 6) {
        case 0:
            // Flips one bit of the byte at pos.
            data[pos] = char(data[pos] ^ (1 << (rng() % 8)));
            break;
        case 1:
            // Removes up to 63 bytes from pos; QByteArray::remove clips a length that runs past
            // the end.
            data.remove(pos, int(rng() % 64));
            break;
        case 2:
            // Duplicates up to 299 bytes starting at pos in place, repeating a tag or record.
            data.insert(pos, data.mid(pos, int(rng() % 300)));
            break;
        case 3:
            data.insert(pos, kTokens[rng() % std::size(kTokens)]);
            break;
        case 4: // a little-endian length or offset made huge or zero
            for (int k = 0; k < 4 && pos + k < data.size(); ++k)
                data[pos + k] = (rng() % 2) ? char(0xff) : char(0);
            break;
        default:
            // Cuts the data to pos plus 0 to 15 bytes; when that lies beyond the end nothing
            // changes.
            data.truncate(pos + int(rng() % 16));
            break;
        }
    }
    return data;
}

// One zip entry: its stored name and its uncompressed bytes.
struct Part {
    QByteArray name;
    QByteArray data;
};

// Returns the entries in archive order, or an empty list when the archive cannot be opened. Each
// entry's buffer is sized from the uncompressed size in its header before the read, and its name
// goes through a 512-byte buffer.
QList<Part> unzipAll(const QString& path)
{
    QList<Part> parts;
    unzFile z = unzOpen64(path.toUtf8().constData());
    if (!z)
        return parts;
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        QByteArray data(qsizetype(info.uncompressed_size), '\0');
        unzOpenCurrentFile(z);
        unzReadCurrentFile(z, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(z);
        parts.append({QByteArray(name), data});
    }
    unzClose(z);
    return parts;
}

// Writes the entries in the given order with deflate level 6 into a newly created archive; returns
// true only when the archive closes without error.
bool zipAll(const QString& path, const QList<Part>& parts)
{
    zipFile z = zipOpen64(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    for (const Part& p : parts) {
        zipOpenNewFileInZip(z, p.name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        zipWriteInFileInZip(z, p.data.constData(), unsigned(p.data.size()));
        zipCloseFileInZip(z);
    }
    return zipClose(z, nullptr) == ZIP_OK;
}

} // namespace

// Damaged variants of every kind of workbook the import reads: each must be read or refused
// with a message; none may crash, hang or take the machine's memory. The .xlsx variants damage
// one XML part and pack it again, so they reach the XML readers past the zip checksums.
// CORVALIN_FUZZ_ROUNDS raises the number of variants (for a run under a sanitizer).
TEST(WorkbookFuzz, DamagedWorkbooksAreReadOrRefusedWithoutACrash)
{
    const QDir fixtures(sourceTreePath("tests/fixtures/workbooks"));
    const QDir samples(sourceTreePath("samples"));
    const QList<QByteArray> xlsSeeds = {contents(fixtures.filePath("xlwt-types.xls")),
                                        contents(samples.filePath("sample1.xls")),
                                        contents(fixtures.filePath("xlwt-password.xls"))};
    const QList<QByteArray> csvSeeds = {contents(fixtures.filePath("utf8-bom.csv")), contents(fixtures.filePath("gbk.csv"))};
    QList<QList<Part>> xlsxSeeds;
    for (const char* name : {"openpyxl-types.xlsx", "hand-inline.xlsx", "mac1904.xlsx"})
        xlsxSeeds << unzipAll(fixtures.filePath(QString::fromLatin1(name)));
    for (const auto& seed : xlsSeeds + csvSeeds)
        ASSERT_FALSE(seed.isEmpty());
    for (const auto& seed : xlsxSeeds)
        ASSERT_FALSE(seed.isEmpty());

    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so qMax
    // sets the floor at 1: 300 variants by default, 3000 with the variable set to 10.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("CORVALIN_FUZZ_ROUNDS")) * 300;
    // A fixed seed gives the same variants every run, so a failure can be replayed.
    std::mt19937 rng(20240601);
    QTemporaryDir dir;
    int read = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        // Round 0 is .xls, 1 is .xlsx, 2 is CSV, and so on: 100 of each kind in the default 300
        // rounds.
        const int kind = round % 3;
        QString path;
        if (kind == 0) {
            path = dir.filePath(QStringLiteral("v%1.xls").arg(round));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(mutate(xlsSeeds[int(rng() % xlsSeeds.size())], rng));
        } else if (kind == 1) {
            path = dir.filePath(QStringLiteral("v%1.xlsx").arg(round));
            // A copy of the seed's entry list, so the damage never reaches the seed itself.
            QList<Part> parts = xlsxSeeds[int(rng() % xlsxSeeds.size())];
            Part& victim = parts[int(rng() % parts.size())];
            victim.data = mutate(victim.data, rng);
            ASSERT_TRUE(zipAll(path, parts));
            // One round in eight also damages the packed file, so the zip reading is exercised as
            // well.
            if (rng() % 8 == 0) { // now and then the container itself
                QByteArray bytes = contents(path);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(mutate(bytes, rng));
            }
        } else {
            path = dir.filePath(QStringLiteral("v%1.csv").arg(round));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(mutate(csvSeeds[int(rng() % csvSeeds.size())], rng));
        }
        WorkbookReader::Error error;
        auto reader = WorkbookReader::open(path, &error);
        // A variant counts as read only if it opens and every sheet reads; the first failing sheet
        // ends the loop.
        bool whole = reader != nullptr;
        for (int s = 0; reader && s < reader->sheetNames().size(); ++s) {
            auto table = reader->readSheet(s, {}, &error);
            if (!table) {
                whole = false;
                break;
            }
            // Every row must have as many cells as the sheet has columns, damaged input or not.
            for (const QStringList& row : table->rows)
                ASSERT_EQ(row.size(), table->columns.size());
        }
        if (whole) {
            ++read;
        } else {
            ++refused;
            // Any refusal must come with a message for the user.
            EXPECT_FALSE(WorkbookReader::message(error, path).isEmpty());
        }
        // Deleting each variant keeps only one file at a time in the temporary directory.
        QFile::remove(path);
    }
    std::printf("workbook fuzz: %d variants, %d read, %d refused\n", rounds, read, refused);
    // With 300 rounds, more than 30 variants must be read whole.
    EXPECT_GT(read, rounds / 10); // the damage still reaches the readers past the first check
}
