/*
 * Lets the user book a receipt or a return for one article. The constructor reads the article into
 * read-only fields, confirm() hands the typed quantity to a new StockBooking, and book() runs the
 * dialog modally. Two members carry the results out. m_loaded stops the dialog from being shown
 * when the read failed, and m_booked is set only after a Booked result, just before accept().
 */
#include "goods/stock_booking_dialog.h"

#include "ui_stock_booking_dialog.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/messenger.h"
#include "data/number_format.h"
#include "goods/goods_catalogue.h"
#include "goods/goods_store.h"
#include "widgets/key_rules.h"
#include "widgets/window_placement.h"

StockBookingDialog::StockBookingDialog(DataModule& data, qint64 goodsId, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::StockBookingDialog>()), m_data(data), m_goodsId(goodsId)
{
    Ui::StockBookingDialog& ui = *m_ui;
    ui.setupUi(this);
    setWindowTitle(StockBooking::caption());
    ui.rbIn->setText(StockBooking::word(StockBooking::Direction::Receipt));
    ui.rbOut->setText(StockBooking::word(StockBooking::Direction::Return));
    ui.lblQuantity->setText(StockBooking::initialQuantityCaption());
    ui.rceAmount->setDecimals(NumberFormat::decimals(data.login().quantityFormat));
    // Negatives and zero are accepted so that StockBooking answers them with its not-positive
    // question, rather than the spin box clamping them.
    ui.rceAmount->setRange(-1e12, 1e12);

    // toggled fires whether rbIn turns on or off. direction() reads rbOut, so the caption is right
    // either way.
    connect(ui.rbIn, &QRadioButton::toggled, this, &StockBookingDialog::directionChanged);
    connect(ui.btnOK, &QPushButton::clicked, this, &StockBookingDialog::confirm);
    connect(ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new KeyRules(this);
    keys->addKey(Qt::Key_Escape, [this] { escape(); });

    load();
    ui.rceAmount->setFocus();
    ui.rceAmount->selectAll();
}

StockBookingDialog::~StockBookingDialog() = default;

std::optional<double> StockBookingDialog::book(DataModule& data, qint64 goodsId, QWidget* parent)
{
    StockBookingDialog dialog(data, goodsId, parent);
    // A failed read has already been reported by load(), so nothing more is shown.
    if (!dialog.isLoaded())
        return std::nullopt;
    WindowPlacement::place(&dialog, WindowPlacement::Editor, parent);
    dialog.exec();
    return dialog.bookedStock();
}

void StockBookingDialog::load()
{
    QString error;
    const auto article = GoodsStore::load(m_data.db(), m_goodsId, false, &error);
    // On failure m_loaded stays false and the fields stay empty.
    if (!article) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return;
    }
    Ui::StockBookingDialog& ui = *m_ui;
    const LoginState& login = m_data.login();
    ui.edtCode->setText(article->code);
    ui.edtName->setText(article->name);
    ui.edtSpec->setText(article->spec);
    ui.edtUnit->setText(article->unit);
    ui.edtAddress->setText(article->address);
    ui.edtPrice1->setText(NumberFormat::format(article->price1, login.priceFormat));
    ui.edtPrice2->setText(NumberFormat::format(article->price2, login.priceFormat));
    ui.edtAmount->setText(NumberFormat::format(article->amount, login.quantityFormat));
    m_loaded = true;
}

StockBooking::Direction StockBookingDialog::direction() const
{
    return m_ui->rbOut->isChecked() ? StockBooking::Direction::Return : StockBooking::Direction::Receipt;
}

void StockBookingDialog::directionChanged()
{
    m_ui->lblQuantity->setText(StockBooking::quantityCaption(direction()));
}

void StockBookingDialog::confirm()
{
    Ui::StockBookingDialog& ui = *m_ui;
    // The value typed so far counts, even before the box is left.
    ui.rceAmount->interpretText();
    // A new booking is built for each click. It carries the operator's name, and the data module's
    // today becomes the movement's day.
    StockBooking booking(m_data.db(), m_data.messenger(), m_data.login().operatorName);
    const StockBooking::Result result =
        booking.book(m_goodsId, direction(), ui.rceAmount->value(), ui.edtMemo1->text(), m_data.today());
    // book() has already shown any message. The dialog only puts the quantity back in focus and
    // selects it for retyping.
    if (result.outcome != StockBooking::Outcome::Booked) {
        ui.rceAmount->setFocus();
        ui.rceAmount->selectAll();
        return;
    }
    m_booked = result.stock;
    accept();
}

void StockBookingDialog::escape()
{
    // The dialog closes only when ask returns true.
    if (m_data.messenger().ask(GoodsCatalogue::closeQuestion(windowTitle())))
        reject();
}
