#pragma once

#include "data/record_set.h"
#include "goods/goods_editor_opener.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class DataModule;
class QTreeWidgetItem;
struct GoodsItem;

namespace Ui {
class GoodsPickerDialog;
}

// The goods picker (TDLGgoodXZ, "商品资料选择"): catalogue articles filtered by goods type,
// brand, code and name. Each "确定", double-click or Enter on the list hands the article on
// (goodsChosen) and takes it off the list for the rest of this opening; the window stays open
// until closed. What becomes of a chosen article is the opener's business: the order editor
// makes it a goods line.
class GoodsPickerDialog : public QDialog, private GoodsEditorOpener {
    Q_OBJECT
public:
    explicit GoodsPickerDialog(DataModule& data, QWidget* parent = nullptr);
    ~GoodsPickerDialog() override;

    // Shows the picker modally; `take` receives each article chosen.
    static void pick(DataModule& data, const std::function<void(const GoodsItem&)>& take,
                     QWidget* parent = nullptr);

    // Codes added in this opening, in order.
    const QStringList& pickedCodes() const { return m_picked; }
    const RecordSet& goods() const { return m_goods; }

    static QString caption() { return QStringLiteral("商品资料选择"); }

Q_SIGNALS:
    void goodsChosen(const GoodsItem& goods);

private:
    // "新增商品" adds articles through the goods editor, one at a time.
    RecordSet* goodsList() override { return nullptr; }
    void reloadGoods(const QString& code) override;
    void addGoods();

    void runQuery();
    void addCurrent();
    QString typePath() const;

    std::unique_ptr<Ui::GoodsPickerDialog> m_ui;
    DataModule& m_data;
    RecordSet m_goods;
    // Not a table shared between workstations: each opening keeps its own.
    QStringList m_picked;
};
