#pragma once

// Base of the goods window tests: the data module on each engine with the system operator logged
// in, brands, units and a goods-type tree with a node, its sub-type and a look-alike sibling.

#include "goods/goods_test_data.h"
#include "support/data_module_test.h"
#include "support/typing.h"

#include "data/record_set.h"
#include "goods/goods_editor_opener.h"
#include "goods/jpeg_codec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

class GoodsWindowTest : public SystemOperatorTest {
protected:
    void SetUp() override
    {
        SystemOperatorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* brand : {"海尔", "格力", "小海尔"})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", "pinpai"}, {"F_name", QString::fromUtf8(brand)}}));
        for (const char* unit : {"台", "件"})
            ASSERT_TRUE(db().insert("t_code", {{"F_type", "unit"}, {"F_name", QString::fromUtf8(unit)}}));
        // 冰箱 with its sub-type 双门, and 冰箱柜, whose path merely starts like 冰箱's.
        for (const auto& [code, name, path] :
             {std::tuple{"001", "冰箱", "\\\\冰箱"}, std::tuple{"001001", "双门", "\\\\冰箱\\双门"},
              std::tuple{"002", "冰箱柜", "\\\\冰箱柜"}})
            ASSERT_TRUE(db().insert("t_treecode", {{"F_code", code},
                                                   {"F_name", QString::fromUtf8(name)},
                                                   {"F_likecode", QString::fromUtf8(path)},
                                                   {"F_flag", "goodtype"}}));
    }

    qint64 addArticle(const GoodsTestData::Article& article, const SqlValues& more = {})
    {
        return GoodsTestData::addArticle(db(), article, more);
    }

    QVariant stored(const QString& column, const QString& code)
    {
        return db()
            .scalar("SELECT " + column + " FROM t_goods WHERE F_code = ?", {code})
            .value_or(QVariant());
    }

    // A JPEG file of the size in the test's own folder.
    QString jpegFile(const QString& name, QSize size = QSize(320, 240))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        return writeFile(name, JpegCodec::encode(image).value_or(QByteArray()));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(home.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// An editor's opener made of a list the test opens and a record of the reloads asked for.
struct GoodsOpenerDouble final : GoodsEditorOpener {
    RecordSet* list = nullptr;
    QStringList reloaded;

    RecordSet* goodsList() override { return list; }
    void reloadGoods(const QString& code) override { reloaded << code; }
};
