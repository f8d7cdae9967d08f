#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class DataModule;
class QLineEdit;
struct CustomSettingsForm;

namespace Ui {
class CustomSettingsDialog;
}

// The custom settings (TfrmZDYset, "自定义设置"): the captions of the order's eleven custom fields,
// the decimal places of quantities, unit prices and amounts, the maintenance reminder period and
// the preferred input method. "确定" stores them and the open windows follow at once; "关闭" and
// Esc leave without storing.
//
// Entry, from the main window's Action107:
//   CustomSettingsDialog::open(data, parent);
class CustomSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The input methods the desktop offers (InputMethods::discover by default).
    using InputMethodSource = std::function<QStringList()>;

    explicit CustomSettingsDialog(DataModule& data, QWidget* parent = nullptr);
    ~CustomSettingsDialog() override;

    static void open(DataModule& data, QWidget* parent = nullptr);

    void setInputMethodSource(InputMethodSource source) { m_inputMethods = std::move(source); }

    // What the boxes hold now.
    CustomSettingsForm form() const;
    void setForm(const CustomSettingsForm& form);
    // "确定": stores the settings; the window closes when they were stored.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> nameBoxes() const;
    // Fills the drop-down with the discovered input methods, keeping the name it shows.
    void fillInputMethods();

    std::unique_ptr<Ui::CustomSettingsDialog> m_ui;
    DataModule& m_data;
    InputMethodSource m_inputMethods;
};
