// The goods catalogue window's list as its filters change, on a catalogue of 100,000 articles of
// which every tenth has a picture as the goods editor stores it. One iteration is what the window
// does for one change: count the articles for the status bar and open the list (its first rows).
//
// The database is this file's own fixture: made once at CORVALIN_GOODS_BENCH_DB (default
// corvalin-goods-bench.db in the temporary folder) by the demo generator with a large catalogue and
// a small shop around it, then given its pictures; later runs reuse it.

#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/record_set.h"
#include "maintenance/demo_data_generator.h"
#include "goods/goods_catalogue_query.h"
#include "goods/goods_picture.h"
#include "goods/goods_store.h"
#include "goods/jpeg_codec.h"
#include "reference/code_tree_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// build gives pictures to codes 1, 11, 21 … 99991, 10,000 of the 100,000 articles.
constexpr int kArticles = 100000;
constexpr int kPictureEvery = 10;

// Same once-only pattern as the shared benchmark database: either a kept Database or a kept error,
// never a second attempt.
std::unique_ptr<Database> shared;
std::string openError;

void closeShared()
{
    shared.reset();
}

// A photo-like picture: smooth shapes with some grain, so that it compresses as photos do.
QImage photo(int width, int height, std::mt19937& rng)
{
    QImage image(width, height, QImage::Format_RGB32);
    // One random hue per picture. Across a row the hue turns by up to 90 degrees, and saturation
    // rises from 80 to 229 down the image. Brightness climbs from 90 along the diagonal, plus 0 to
    // 23 of random grain per pixel.
    const int hue = int(rng() % 360);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps one QRgb per pixel, so the scan line can be written as an array of
        // QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(rng() % 24);
            const QColor c = QColor::fromHsv((hue + x * 90 / width) % 360, 80 + y * 150 / height,
                                             qBound(0, 90 + (x + y) * 130 / (width + height) + grain, 255));
            line[x] = c.rgb();
        }
    }
    return image;
}

// Pictures as the editor stores them: most are small catalogue shots, some are photos it scaled
// down to 1600 pixels.
QList<QByteArray> pictures()
{
    // The fixed seed makes the pictures identical each time the fixture is built.
    std::mt19937 rng(12);
    // Eight sizes with the smallest listed twice so it is the most frequent; build cycles through
    // them.
    const QSize sizes[] = {{150, 110}, {150, 110},  {300, 220},   {640, 480},
                           {800, 600}, {1024, 768}, {1600, 1200}, {1600, 900}};
    QList<QByteArray> all;
    for (const QSize& size : sizes)
        all << JpegCodec::encode(photo(size.width(), size.height(), rng), GoodsPictures::storedJpegQuality)
                   .value_or(QByteArray());
    return all;
}

bool build(Database& db, const QString& path, QString* error)
{
    ConnectionSettings settings;
    settings.sqliteFile = path;
    // Requires Created, so the path must name no database yet; goodsDatabase checks that before
    // calling.
    if (DatabaseOpener::open(db, settings, true, error) != DatabaseOpener::Result::Created)
        return false;
    QElapsedTimer timer;
    timer.start();
    // A shop scaled to 2 percent around a full-size catalogue with twice as many stock movements
    // as articles.
    DemoDataGenerator::Options options = DemoDataGenerator::scaled(0.02);
    options.goods = kArticles;
    options.stockMovements = kArticles * 2;
    DemoDataGenerator generator(db, options);
    if (!generator.run()) {
        *error = generator.lastError();
        return false;
    }
    const QList<QByteArray> stored = pictures();
    qint64 bytes = 0;
    // All 10,000 updates share one transaction instead of committing row by row.
    Transaction transaction(db);
    for (int code = 1; code <= kArticles; code += kPictureEvery) {
        // Index is (code / 10) % 8: code 1 gives 0, code 11 gives 1, code 71 gives 7 and code 81
        // wraps to 0.
        const QByteArray& picture = stored.at((code / kPictureEvery) % stored.size());
        bytes += picture.size();
        // F_code is matched as the number padded to six digits, code 11 as "000011", and its image
        // path becomes goods11.jpg.
        if (!db.exec(QStringLiteral("UPDATE t_goods SET F_goodImage = ?, F_imagePath = ? WHERE F_code = ?"),
                     {picture, QStringLiteral("goods%1.jpg").arg(code),
                      QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'))})) {
            *error = db.lastError();
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = db.lastError();
        return false;
    }
    std::fprintf(stderr, "goods bench database: %d articles, %d pictures of %.0f MB, made in %lld s\n",
                 kArticles, kArticles / kPictureEvery, double(bytes) / (1024 * 1024), timer.elapsed() / 1000);
    return true;
}

Database* goodsDatabase(benchmark::State& state)
{
    if (!shared && openError.empty()) {
        QString path = qEnvironmentVariable("CORVALIN_GOODS_BENCH_DB");
        if (path.isEmpty())
            path = QDir(QDir::tempPath()).filePath(QStringLiteral("corvalin-goods-bench.db"));
        auto db = std::make_unique<Database>();
        QString error;
        bool ok = false;
        // An existing file is opened as it is and never rebuilt, so a new fixture needs the file
        // deleted first.
        if (QFileInfo::exists(path)) {
            ConnectionSettings settings;
            settings.sqliteFile = path;
            ok = DatabaseOpener::open(*db, settings, false, &error) == DatabaseOpener::Result::Opened;
        } else {
            // Building takes a while, so this line on stderr explains why the first benchmark
            // waits.
            std::fprintf(stderr, "making the goods bench database %s ...\n", qPrintable(path));
            ok = build(*db, path, &error);
        }
        if (ok) {
            shared = std::move(db);
            qAddPostRoutine(closeShared);
        } else {
            openError = "goods bench database " + path.toStdString() + ": " + error.toStdString();
        }
    }
    if (!shared)
        state.SkipWithError(openError.c_str());
    return shared.get();
}

// A goods-type node of the generated tree: a first-level one, or one below it.
QString typePath(Database& db, bool subtype)
{
    // LIKE picks nodes matching the pattern and NOT LIKE the others; min returns the first path in
    // text order, so every run picks the same node, and an empty QString comes back when none is
    // found.
    const auto path =
        db.scalar(QStringLiteral("SELECT min(F_likecode) FROM t_treecode WHERE F_flag = 'goodtype' AND "
                                 "F_likecode %1 ?")
                      .arg(subtype ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE")),
                  {QStringLiteral("\\\\%\\%")});
    return path ? path->toString() : QString();
}

QString firstBrand(Database& db)
{
    // min skips nulls; with no brand at all the value is null and the text empty.
    return db.scalar(QStringLiteral("SELECT min(F_pinPai) FROM t_goods")).value_or(QVariant()).toString();
}

int searchType(const char* caption)
{
    // Position of the caption in the query's caption list, or -1 when it is not there.
    return int(GoodsCatalogueQuery::searchTypeCaptions().indexOf(QString::fromUtf8(caption)));
}

void requery(benchmark::State& state, const std::function<GoodsCatalogueFilter(Database&)>& makeFilter)
{
    Database* db = goodsDatabase(state);
    if (!db)
        return;
    // Built once outside the timing, since some filters query the database (Brand, the type
    // cases).
    const GoodsCatalogueFilter filter = makeFilter(*db);
    RecordSet records;
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        // An empty result means the query failed, and its error ends the benchmark.
        const auto found = GoodsCatalogueQuery::open(*db, filter, records, &error);
        if (!found) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        rows = *found;
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
    // The article count from the last iteration; the filter never changes, so every iteration
    // counts the same.
    state.counters["rows"] = double(rows);
}

// Opening the window: the goods-type tree and the list with its default filters.
void openWindow(benchmark::State& state)
{
    Database* db = goodsDatabase(state);
    if (!db)
        return;
    RecordSet records;
    for (auto _ : state) {
        // The goods-type tree is loaded inside the timed loop because opening the window loads it
        // too.
        const auto tree = CodeTreeStore(*db, TreeKind::GoodsType).load();
        // {} is the default filter, the same as the Default case.
        const auto found = GoodsCatalogueQuery::open(*db, {}, records);
        if (!tree || !found) {
            state.SkipWithError("the catalogue did not open");
            return;
        }
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
}

// Scrolling to the end: every row of the list, none of its pictures.
void scrollAll(benchmark::State& state)
{
    Database* db = goodsDatabase(state);
    if (!db)
        return;
    RecordSet records;
    for (auto _ : state) {
        // The same filter as IncludeWithdrawn; fetchAll then reads every remaining row, so the
        // time covers the whole list.
        if (!GoodsCatalogueQuery::open(*db, {-1, {}, true, {}}, records) || !records.fetchAll()) {
            state.SkipWithError(records.lastError().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
    state.counters["rows"] = double(records.rowCountLoaded());
}

// What reading every column would cost instead: the same rows with their pictures.
void scrollAllWithPictures(benchmark::State& state)
{
    Database* db = goodsDatabase(state);
    if (!db)
        return;
    RecordSet records;
    for (auto _ : state) {
        // SELECT * brings F_goodImage along, so every picture blob is read; the gap to ScrollAll
        // is the cost of those bytes.
        if (!records.open(*db, QStringLiteral("SELECT * FROM t_goods ORDER BY F_code")) ||
            !records.fetchAll()) {
            state.SkipWithError(records.lastError().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(records.rowCountLoaded());
    }
}

// The goods editor opening an article with a picture: the row and its picture decoded.
void openPicturedArticle(benchmark::State& state)
{
    Database* db = goodsDatabase(state);
    if (!db)
        return;
    // The pictured ids are listed once, before timing, in code order.
    auto ids =
        db->exec(QStringLiteral("SELECT F_ID FROM t_goods WHERE F_goodImage IS NOT NULL ORDER BY F_code"));
    QList<qint64> pictured;
    while (ids && ids->next())
        pictured << ids->value(0).toLongLong();
    if (pictured.isEmpty()) {
        state.SkipWithError("no article has a picture");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        // Steps through the ids and wraps: with 10,000 ids, iteration 10,000 loads the first one
        // again.
        const auto record = GoodsStore::load(*db, pictured.at(next++ % pictured.size()));
        // A missing record and a picture that does not decode both give nullopt and end the run.
        const auto image =
            record ? GoodsPictures::fromStored(record->picture, record->imagePath) : std::nullopt;
        if (!image) {
            state.SkipWithError("a stored picture did not open");
            return;
        }
        benchmark::DoNotOptimize(image->width());
    }
}

// A benchmark name suffix and the function that builds its filter from the open database, so
// filters needing data are made only once the fixture exists.
struct Case {
    const char* name;
    std::function<GoodsCatalogueFilter(Database&)> filter;
};

// Search type chosen by caption plus the search text; the other filter fields keep their defaults.
GoodsCatalogueFilter typed(const char* caption, const QString& text)
{
    GoodsCatalogueFilter filter;
    filter.searchType = searchType(caption);
    filter.text = text;
    return filter;
}

const Case kCases[] = {
    {"Default", [](Database&) { return GoodsCatalogueFilter(); }},
    {"IncludeWithdrawn",
     [](Database&) {
         // Aggregate order is search type (-1 for none chosen), text, the flag this case sets, and
         // type path.
         return GoodsCatalogueFilter{-1, {}, true, {}};
     }},
    {"SearchTypeChosen_NoText", [](Database&) { return typed("名称", {}); }},
    {"Code", [](Database&) { return typed("编号", QStringLiteral("1234")); }},
    {"Name", [](Database&) { return typed("名称", QStringLiteral("冰箱")); }},
    {"Barcode", [](Database&) { return typed("条码", QStringLiteral("6912")); }},
    {"Spec", [](Database&) { return typed("规格", QStringLiteral("35")); }},
    {"Brand", [](Database& db) { return typed("品牌", firstBrand(db)); }},
    {"Origin", [](Database&) { return typed("产地", QStringLiteral("青岛")); }},
    {"Warranty", [](Database&) { return typed("保修期", QStringLiteral("3年")); }},
    {"Memo_NoMatch", [](Database&) { return typed("备注", QStringLiteral("样机")); }},
    {"TypeNode",
     [](Database& db) {
         return GoodsCatalogueFilter{-1, {}, false, typePath(db, false)};
     }},
    {"TypeSubNode",
     [](Database& db) {
         return GoodsCatalogueFilter{-1, {}, false, typePath(db, true)};
     }},
    {"TypeNode_Name",
     [](Database& db) {
         GoodsCatalogueFilter filter = typed("名称", QStringLiteral("变频"));
         filter.typePath = typePath(db, false);
         return filter;
     }},
};

// Runs during static initialisation, before main, so the runner finds the benchmarks; each case is
// registered as BM_GoodsCatalogue_ plus its name and holds a copy of its filter function.
[[maybe_unused]] const bool kRegistered = [] {
    // Benchmarks run in registration order, so OpenWindow is the one that opens or builds the
    // fixture, before its timed loop starts.
    benchmark::RegisterBenchmark("BM_GoodsCatalogue_OpenWindow", openWindow)->Unit(benchmark::kMillisecond);
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_GoodsCatalogue_") + c.name).c_str(),
                                     [filter = c.filter](benchmark::State& state) { requery(state, filter); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_GoodsCatalogue_ScrollAll", scrollAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GoodsCatalogue_ScrollAll_SelectStar", scrollAllWithPictures)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GoodsEditor_OpenPicturedArticle", openPicturedArticle)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
