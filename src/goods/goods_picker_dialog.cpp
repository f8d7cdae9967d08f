/*
 * Shows catalogue articles filtered by the goods-type tree, brand, code and name, and hands each
 * chosen article to the caller through goodsChosen. Every filter edit reruns runQuery(), which
 * rebuilds the statement and reopens m_goods. addCurrent() adds the chosen code to m_picked before
 * the rerun, so that article leaves the list. As opener of the goods editor the dialog offers no
 * list to move through, and after a save it requeries and stands on the saved code.
 */
#include "goods/goods_picker_dialog.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/grid_layout_seed.h"
#include "data/messenger.h"
#include "goods/goods_editor.h"
#include "goods/goods_item.h"
#include "goods/goods_picker_query.h"
#include "reference/code_list_source.h"
#include "reference/code_tree_items.h"
#include "ui_goods_picker_dialog.h"
#include "widgets/combo_items.h"
#include "widgets/data_grid.h"
#include "widgets/data_grid_services.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

#include <QLineEdit>

GoodsPickerDialog::GoodsPickerDialog(DataModule& data, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::GoodsPickerDialog>()), m_data(data)
{
    m_ui->setupUi(this);
    Ui::GoodsPickerDialog& ui = *m_ui;
    ui.Splitter1->setStretchFactor(0, 0);
    ui.Splitter1->setStretchFactor(1, 1);
    // The tree pane keeps its width when the window grows, and the list takes the extra space.
    ui.Splitter1->setSizes({190, 760});
    ui.btnQuery->setShortcut(QKeySequence(Qt::Key_F8));

    DataGrid* grid = ui.DBGridEh1;
    const QString key = GoodsPickerQuery::gridKey();
    // The designed columns come first, and any saved layout for the same key is applied over them.
    grid->setColumns(GridLayoutSeed::designedColumns(key));
    DataGridServices::loadLayout(*grid, data.db(), data.messenger(), key);
    // Formats are chosen by lowercase field name: F_price1 contains "price" and gets 3, and a
    // field containing "amount" gets 2.
    for (int position = 0; position < grid->gridColumnCount(); ++position) {
        const QString field = grid->fieldName(position).toLower();
        if (field.contains(QLatin1String("price")))
            DataGridServices::setColumnFormat(*grid, data.login(), grid->fieldName(position), 3);
        else if (field.contains(QLatin1String("amount")))
            DataGridServices::setColumnFormat(*grid, data.login(), grid->fieldName(position), 2);
    }
    grid->setSourceModel(&m_goods);

    CodeTreeItems::load(ui.tvType, data, TreeKind::GoodsType);
    // Standing on the root selects all types, because typePath() gives an empty path for a node
    // without a parent.
    if (QTreeWidgetItem* root = ui.tvType->topLevelItem(0)) {
        root->setExpanded(true);
        ui.tvType->setCurrentItem(root);
    }

    const SqlStatement brands = CodeListSource::distinctNames(QStringLiteral("pinpai"));
    // The leading empty entry means no brand filter.
    ComboItems::fill(ui.cbbPinPai,
                     QStringList{QString()} + data.services().comboItems(brands.sql, brands.values));
    ui.cbbPinPai->setCurrentIndex(0);

    connect(ui.cbbPinPai, &QComboBox::currentTextChanged, this, &GoodsPickerDialog::runQuery);
    connect(ui.edtCode, &QLineEdit::textChanged, this, &GoodsPickerDialog::runQuery);
    connect(ui.edtName, &QLineEdit::textChanged, this, &GoodsPickerDialog::runQuery);
    connect(ui.btnQuery, &QPushButton::clicked, this, &GoodsPickerDialog::runQuery);
    connect(ui.tvType, &QTreeWidget::itemDoubleClicked, this, &GoodsPickerDialog::runQuery);
    connect(ui.SpeedButton1, &QToolButton::toggled, ui.tvType, &QWidget::setVisible);
    connect(grid, &QAbstractItemView::doubleClicked, this, &GoodsPickerDialog::addCurrent);
    // The hook returns false after showing a generic failure message when the layout rows cannot
    // be made.
    grid->useStandardMenu(key, data.db(), data.messenger(), [this] {
        // A database from before the picker had its layout rows gets them first.
        QString error;
        if (GoodsPickerQuery::ensureLayoutRows(m_data.db(), &error))
            return true;
        m_data.messenger().error(DataServices::failureMessage());
        return false;
    });
    connect(ui.btnOK, &QPushButton::clicked, this, &GoodsPickerDialog::addCurrent);
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.btnAddGoods, &QPushButton::clicked, this, &GoodsPickerDialog::addGoods);
    // Enter on the list picks the article; elsewhere it moves on.
    auto* keys = new KeyRules(this);
    keys->hookGrid(grid, [this](int, Qt::KeyboardModifiers) {
        addCurrent();
        return true;
    });

    runQuery();
    grid->setFocus();
}

GoodsPickerDialog::~GoodsPickerDialog() = default;

void GoodsPickerDialog::pick(DataModule& data, const std::function<void(const GoodsItem&)>& take,
                             QWidget* parent)
{
    GoodsPickerDialog picker(data, parent);
    // The picker is the connection's context, so `take` is disconnected when the stack object goes
    // away after exec() returns.
    connect(&picker, &GoodsPickerDialog::goodsChosen, &picker, take);
    WindowPlacement::place(&picker, WindowPlacement::Editor, parent);
    picker.exec();
}

QString GoodsPickerDialog::typePath() const
{
    const QList<QTreeWidgetItem*> selected = m_ui->tvType->selectedItems();
    // No selection, or the root node, gives an empty path, which means no type filter.
    if (selected.isEmpty() || !selected.first()->parent())
        return {};
    return CodeTreeItems::path(selected.first());
}

void GoodsPickerDialog::runQuery()
{
    const Ui::GoodsPickerDialog& ui = *m_ui;
    GoodsPickerQuery::Filter filter;
    filter.code = ui.edtCode->text();
    filter.name = ui.edtName->text();
    filter.brand = ui.cbbPinPai->currentText();
    filter.typePath = typePath();
    // Codes picked in this opening are kept out of every requery.
    filter.excluded = m_picked;
    const SqlStatement statement = GoodsPickerQuery::statement(filter, m_data.db().dialect());
    // The row is read before the record set reopens.
    const int row = ui.DBGridEh1->currentRow();
    if (!m_data.services().openQuery(m_goods, statement.sql, statement.values))
        return;
    // The next article takes the place of the one just picked.
    if (row > 0)
        m_goods.setCurrentRow(qMin(row, qMax(0, m_goods.rowCount() - 1)));
}

void GoodsPickerDialog::addCurrent()
{
    const int row = m_ui->DBGridEh1->currentRow();
    // With nothing open or no current row, nothing is picked.
    if (!m_goods.isOpen() || row < 0 || row >= m_goods.rowCount())
        return;
    const GoodsItem goods = GoodsItem::fromRecordSet(m_goods, row);
    // The code is recorded before the signal and the requery, so the rerun already leaves it out.
    m_picked << goods.code;
    Q_EMIT goodsChosen(goods);
    runQuery();
}

void GoodsPickerDialog::addGoods()
{
    // The editor opens in mode New with this dialog as its opener; goodsList() returns null, so
    // the editor has no list to move through.
    GoodsEditor::open(m_data, GoodsEditMode::New, *this, true, this);
}

void GoodsPickerDialog::reloadGoods(const QString& code)
{
    // The list is requeried with the current filters before it stands on the saved code.
    runQuery();
    if (m_goods.isOpen())
        m_goods.locate(QStringLiteral("F_code"), code);
}
