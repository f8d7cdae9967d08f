/*
 * A modal dialog edits one goods article or enters a new one. showRecord puts a GoodsRecord into
 * the widgets and keeps it as m_shown; form() builds a record over m_shown from the widgets, and
 * save hands that record to GoodsSaver. In edit mode the article is the opener list's current row,
 * and navigator moves reload it through loadCurrent. After each successful save the opener is told
 * to reload and stand on the saved code; the dialog then closes, or starts a fresh record when it
 * continues. The picture's state lives in m_picture, which loads from the record, changes through
 * the viewer or clearing, and is written into the record by form().
 */
#include "goods/goods_editor.h"

#include "ui_goods_editor.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/messenger.h"
#include "data/number_format.h"
#include "data/record_set.h"
#include "goods/goods_editor_opener.h"
#include "goods/goods_store.h"
#include "goods/picture_viewer_window.h"
#include "reference/code_list_combo.h"
#include "reference/code_picker.h"
#include "reference/code_picker_dialog.h"
#include "reference/code_tree_window.h"
#include "widgets/record_navigator.h"
#include "widgets/window_placement.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace {

void applyFormat(QDoubleSpinBox* box, const QString& format)
{
    // The decimals follow the login's format, and a comma in the format turns on grouping. The
    // wide range replaces QDoubleSpinBox's default of 0 to 99.99, which would clip larger prices
    // and stocks and any negative value.
    box->setDecimals(NumberFormat::decimals(format));
    box->setGroupSeparatorShown(format.contains(QLatin1Char(',')));
    box->setRange(-1e12, 1e12);
}

} // namespace

GoodsEditor::GoodsEditor(DataModule& data, GoodsEditMode mode, GoodsEditorOpener& opener, bool fromPicker,
                         QWidget* parent)
    : EditorDialog(data.messenger(), parent), m_ui(std::make_unique<Ui::GoodsEditor>()), m_data(data),
      m_mode(mode), m_opener(opener), m_fromPicker(fromPicker)
{
    Ui::GoodsEditor& ui = *m_ui;
    ui.setupUi(this);
    setWindowTitle(GoodsSaver::caption(mode));
    setUpEditor(ui.Button1, ui.Button2);
    // The number formats and their change tracking are set before any record is shown, so the
    // first values already show in the login's formats.
    setUpNumbers();

    // Brands and units take their names afresh each time they are entered, so a name added in
    // the code lists meanwhile is offered at once.
    CodeListCombo::attach(ui.cbbPinPai, data, GoodsSaver::brandCodeType());
    CodeListCombo::attach(ui.cbbUnit, data, GoodsSaver::unitCodeType());
    CodePickerDialog::attach(ui.btnAddPinPai, ui.cbbPinPai, data, CodePicker::brand(), this);
    CodePickerDialog::attach(ui.btnAddUnit, ui.cbbUnit, data, CodePicker::unit(), this);
    connect(ui.btnType, &QToolButton::clicked, this, &GoodsEditor::pickType);

    connect(ui.btnLoadImage, &QPushButton::clicked, this, &GoodsEditor::choosePicture);
    connect(ui.btnClearImage, &QPushButton::clicked, this, &GoodsEditor::clearPicture);
    // The filter catches double-clicks and resizes on the picture label (see eventFilter).
    ui.Image1->installEventFilter(this);
    connect(ui.Image1, &QWidget::customContextMenuRequested, this, &GoodsEditor::showPictureMenu);

    // The tick for entering one article after another shows only for a new article and starts
    // unticked.
    ui.CheckBox1->setVisible(mode == GoodsEditMode::New);
    ui.CheckBox1->setChecked(false);
    // Moving between records is offered only when editing and only when the opener supplies a
    // list; the navigator moves that list's current row.
    const bool navigating = mode == GoodsEditMode::Edit && opener.goodsList();
    for (QToolButton* button : {ui.nbFirst, ui.nbPrior, ui.nbNext, ui.nbLast})
        button->setVisible(navigating);
    if (navigating) {
        auto* navigator = new RecordNavigator({ui.nbFirst, ui.nbPrior, ui.nbNext, ui.nbLast}, this);
        setNavigator(navigator);
        navigator->setRecords(opener.goodsList());
        connect(navigator, &RecordNavigator::moved, this, &GoodsEditor::loadCurrent);
    }

    // The stock changes through bookings once the article exists; a new one takes its opening stock.
    if (mode == GoodsEditMode::Edit) {
        ui.rceAmount->setReadOnly(true);
        ui.rceAmount->setFocusPolicy(Qt::NoFocus);
        // The cyan base marks the stock box as read-only, alongside removing its focus.
        QPalette aqua = ui.rceAmount->palette();
        aqua.setColor(QPalette::Base, QColor(0, 255, 255));
        ui.rceAmount->setPalette(aqua);
        loadCurrent();
    } else {
        startNew();
    }
    ui.edtName->setFocus();
}

GoodsEditor::~GoodsEditor() = default;

bool GoodsEditor::open(DataModule& data, GoodsEditMode mode, GoodsEditorOpener& opener, bool fromPicker,
                       QWidget* parent)
{
    GoodsEditor editor(data, mode, opener, fromPicker, parent);
    WindowPlacement::place(&editor, WindowPlacement::Editor, parent);
    editor.exec();
    return editor.saves() > 0;
}

void GoodsEditor::setUpNumbers()
{
    const LoginState& login = m_data.login();
    applyFormat(m_ui->cePrice1, login.priceFormat);
    applyFormat(m_ui->cePrice2, login.priceFormat);
    applyFormat(m_ui->rceAmount, login.quantityFormat);
    for (QDoubleSpinBox* box : {m_ui->cePrice1, m_ui->cePrice2, m_ui->rceAmount}) {
        // Only values the user sets mark a box; values put in by showRecord do not, thanks to
        // m_showing. form() takes a box's value only when it is marked, so a stored 12.345 shown
        // with two decimals as 12.35 is saved as 12.345 and does not count as a change.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box] {
            if (!m_showing)
                m_typedNumbers.insert(box);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// showing an article

void GoodsEditor::startNew()
{
    QString error;
    const auto fresh = GoodsStore::newRecord(m_data.db(), &error);
    // When no fresh record can be made, the failure is reported and an empty GoodsRecord is shown;
    // the picture is reset either way.
    if (!fresh)
        m_data.messenger().error(DataServices::failureMessage());
    m_picture = GoodsEditorPicture();
    showRecord(fresh.value_or(GoodsRecord()));
}

void GoodsEditor::loadCurrent()
{
    RecordSet* list = m_opener.goodsList();
    const int row = list ? list->currentRow() : -1;
    // With no list or no current row, the form keeps what it showed.
    if (row < 0)
        return;
    QString error;
    const auto article =
        GoodsStore::load(m_data.db(), list->value(row, QStringLiteral("F_ID")).toLongLong(), true, &error);
    // A failed read leaves the previously shown article and picture in place.
    if (!article) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return;
    }
    // The picture is loaded first because showRecord ends by drawing it.
    m_picture.load(*article);
    showRecord(*article);
}

void GoodsEditor::showRecord(const GoodsRecord& record)
{
    Ui::GoodsEditor& ui = *m_ui;
    m_showing = true;
    ui.edtCode->setText(record.code);
    ui.edtName->setText(record.name);
    ui.edtTMcode->setText(record.tmCode);
    ui.edttype->setText(record.type);
    ui.edtSpec->setText(record.spec);
    setComboText(ui.cbbPinPai, record.pinPai);
    setComboText(ui.cbbUnit, record.unit);
    ui.cePrice1->setValue(record.price1);
    ui.cePrice2->setValue(record.price2);
    ui.edtAddress->setText(record.address);
    ui.rceAmount->setValue(record.amount);
    ui.edtBXqi->setText(record.bxQi);
    ui.Memo1->setPlainText(record.memo1);
    ui.cbUseFlag->setChecked(record.withdrawn);
    ui.lblNote->clear();
    // The shown record becomes the baseline for form() and hasUnsavedChanges, and no number counts
    // as typed yet.
    m_typedNumbers.clear();
    m_shown = record;
    m_showing = false;
    showPicture();
}

// The list's entry equal to the stored text is chosen; a text the list lacks still shows (and is
// saved unchanged), as an editable list allows.
void GoodsEditor::setComboText(QComboBox* combo, const QString& text)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The index comes from DataServices::matchComboItem, with -1 as the fallback. With no entry
    // found, or a blank stored text, the edit text is set directly, so the box shows the stored
    // text as it is.
    const int index = DataServices::matchComboItem(items, text, -1);
    combo->setCurrentIndex(index);
    if (index < 0 || text.trimmed().isEmpty())
        combo->setEditText(text);
}

void GoodsEditor::showPicture()
{
    QLabel* label = m_ui->Image1;
    const QImage& image = m_picture.image();
    if (image.isNull()) {
        label->clear();
        return;
    }
    const QSize room = label->contentsRect().size();
    // A picture smaller than the frame keeps its size; a larger one is shrunk to fit.
    const QImage shown = image.width() > room.width() || image.height() > room.height()
                             ? image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    label->setPixmap(QPixmap::fromImage(shown));
}

GoodsRecord GoodsEditor::form() const
{
    const Ui::GoodsEditor& ui = *m_ui;
    // Starting from the shown record keeps every field the form does not set at its stored value.
    GoodsRecord record = m_shown;
    record.code = ui.edtCode->text();
    record.name = ui.edtName->text();
    record.tmCode = ui.edtTMcode->text();
    record.type = ui.edttype->text();
    record.spec = ui.edtSpec->text();
    record.pinPai = ui.cbbPinPai->currentText();
    record.unit = ui.cbbUnit->currentText();
    const auto number = [this](const QDoubleSpinBox* box, double stored) {
        return m_typedNumbers.contains(box) ? box->value() : stored;
    };
    record.price1 = number(ui.cePrice1, m_shown.price1);
    record.price2 = number(ui.cePrice2, m_shown.price2);
    record.amount = number(ui.rceAmount, m_shown.amount);
    record.address = ui.edtAddress->text();
    record.bxQi = ui.edtBXqi->text();
    record.memo1 = ui.Memo1->toPlainText();
    record.withdrawn = ui.cbUseFlag->isChecked();
    m_picture.applyTo(record);
    return record;
}

bool GoodsEditor::hasUnsavedChanges() const
{
    // A changed picture counts as unsaved even when every field equals the shown record.
    return m_picture.changed() || !(form() == m_shown);
}

// ---------------------------------------------------------------------------------------------
// commands

void GoodsEditor::pickType()
{
    // The tree window starts from the current type, and the text it returns replaces the field.
    m_ui->edttype->setText(CodeTreeWindow::pick(m_data, TreeKind::GoodsType, m_ui->edttype->text(), this));
}

void GoodsEditor::choosePicture()
{
    const PictureViewerWindow::Result viewed = PictureViewerWindow::view(
        m_data.messenger(), m_picture.rememberedName(), m_picture.viewerPicture(), this);
    // When the viewer leaves the picture unchanged, neither the frame nor the note is touched.
    if (m_picture.afterViewer(viewed.name, viewed.picture, m_data.messenger()) ==
        GoodsEditorPicture::Change::Unchanged)
        return;
    showPicture();
    m_ui->lblNote->setText(m_picture.note());
}

void GoodsEditor::clearPicture()
{
    // Clearing redraws the empty frame and drops the note left by the viewer.
    m_picture.clear();
    showPicture();
    m_ui->lblNote->clear();
}

void GoodsEditor::showPictureMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmImage"));
    // The menu items reuse the buttons' captions and run the same commands.
    connect(menu.addAction(m_ui->btnLoadImage->text()), &QAction::triggered, this,
            &GoodsEditor::choosePicture);
    connect(menu.addAction(m_ui->btnClearImage->text()), &QAction::triggered, this,
            &GoodsEditor::clearPicture);
    menu.exec(m_ui->Image1->mapToGlobal(at));
}

bool GoodsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Image1) {
        // A double-click on the picture opens the viewer and is consumed. A resize draws the
        // picture again to fit the new frame and still passes the event on.
        if (event->type() == QEvent::MouseButtonDblClick) {
            choosePicture();
            return true;
        }
        if (event->type() == QEvent::Resize)
            showPicture();
    }
    return EditorDialog::eventFilter(watched, event);
}

void GoodsEditor::save()
{
    GoodsSaver::Context context;
    context.mode = m_mode;
    // The picture flag is read before form(), which writes the picture into the record.
    context.pictureChanged = m_picture.changed();
    context.fromPicker = m_fromPicker;
    context.continuous = m_ui->CheckBox1->isChecked();
    GoodsRecord record = form();
    const GoodsSaver::Result result = GoodsSaver(m_data.db(), m_data.messenger()).save(context, record);
    // A refused save puts the focus on the field GoodsSaver names when it is the code or the name;
    // otherwise the focus stays where it was.
    if (result.outcome != GoodsSaver::Outcome::Saved) {
        if (result.focus == GoodsRecord::Field::Code)
            m_ui->edtCode->setFocus();
        else if (result.focus == GoodsRecord::Field::Name)
            m_ui->edtName->setFocus();
        return;
    }
    // The save is counted, so open() reports true even if the user cancels after further entries.
    // The opener reloads before the dialog closes or starts afresh, so the list stands on the
    // saved code.
    countSave();
    m_opener.reloadGoods(result.code);
    if (!GoodsSaver::continuesAfterSave(context)) {
        accept();
        return;
    }
    startNew();
    m_ui->edtName->setFocus();
}
