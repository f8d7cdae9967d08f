#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class DataModule;
class QCheckBox;

namespace Ui {
class DataClearingWindow;
}

// The window "数据清理" (TFrmDataClear): one check box per group of tables (CheckBox1 to
// CheckBox8, in DataClearing's order), "全选" / "不选", the warning, "确定" (asks, then clears
// the ticked groups in one transaction; the window stays open) and "关闭". Ticking
// "安装送货记录" also ticks the goods lines, visits and repairs it empties anyway.
//
// The opener lists again afterwards: the cleared rows may be on its screen.
class DataClearingWindow : public QDialog {
    Q_OBJECT
public:
    explicit DataClearingWindow(DataModule& data, QWidget* parent = nullptr);
    ~DataClearingWindow() override;

    // Shows the window modally; true when anything was cleared.
    static bool run(DataModule& data, QWidget* parent = nullptr);

private:
    void tickAll(bool ticked);
    void clear();

    std::unique_ptr<Ui::DataClearingWindow> m_ui;
    DataModule& m_data;
    QList<QCheckBox*> m_boxes;
    bool m_cleared = false;
};
