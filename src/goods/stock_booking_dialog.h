#pragma once

#include "goods/stock_booking.h"

#include <QDialog>

#include <memory>
#include <optional>

class DataModule;

namespace Ui {
class StockBookingDialog;
}

// The stock dialog (TDLGgoodJTH, "商品进 (退) 货"): books goods received from a supplier (进货) or
// returned to it (退货) for one article of the catalogue, whose description it shows read-only.
// "确定" books through StockBooking and closes; after a refusal the quantity has the focus and
// nothing is written. Esc asks before the window closes; "取消" closes at once.
//
// Entry, from the catalogue window's "商品进退货(F5)":
//   if (const auto stock = StockBookingDialog::book(data, id, parent)) ... show *stock in the row
class StockBookingDialog : public QDialog {
    Q_OBJECT
public:
    StockBookingDialog(DataModule& data, qint64 goodsId, QWidget* parent = nullptr);
    ~StockBookingDialog() override;

    // Shows the dialog modally over the catalogue; the stored stock after a booking, or nothing
    // when none was made.
    static std::optional<double> book(DataModule& data, qint64 goodsId, QWidget* parent = nullptr);

    // False when the article could not be read (reported); the dialog is then not shown.
    bool isLoaded() const { return m_loaded; }
    StockBooking::Direction direction() const;
    // The stored stock after the booking this dialog made.
    std::optional<double> bookedStock() const { return m_booked; }

private:
    void load();
    void directionChanged();
    void confirm();
    void escape();

    std::unique_ptr<Ui::StockBookingDialog> m_ui;
    DataModule& m_data;
    qint64 m_goodsId;
    bool m_loaded = false;
    std::optional<double> m_booked;
};
