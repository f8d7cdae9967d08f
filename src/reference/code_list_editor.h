#pragma once

#include <QString>

#include <memory>

class DataModule;
class RecordSet;
struct CodeListTab;

// What the code list window ("选项", TFrmCodeMan) does, without the window: one list of t_code
// at a time, chosen by tab (CodeListTab::all(), in order), browsed or edited in a record set
// whose edits stay in memory until "保存".
//
// The window shows records() in a grid with the one column F_name titled tab().columnTitle(),
// and enables its commands, tabs and grid editing from commands(). Its buttons call:
//   "新增"  add()      then the grid edits the new row (further rows: add() again);
//   "修改"  edit()     (also a double-click on the grid while "修改" is enabled);
//   "删除"  remove()   asks first and writes at once;
//   "保存"  save()     after committing the cell being edited;
//   "取消"  cancel();
//   "打印"  ReportService::printGrid of the grid with printTitle() and empty header and footer;
//   "刷新"  refresh();  "退出" closes (ask closeQuestion() first while hasPendingChanges()).
// Keys: Ctrl+A, Ctrl+E, Ctrl+S press "新增", "修改", "保存" when enabled; Esc presses "取消"
// when enabled and "退出" otherwise; Delete presses "删除" when enabled.
//
// Every message (empty list, question, failures) goes through the data module's messenger.
// Names are stored exactly as typed: blanks, quotes, "%", "_" and backslashes included. A row
// left blank is stored too; no drop-down list ever offers it (CodeListSource).
class CodeListEditor {
public:
    enum class State { Browse, Editing };
    // What the window enables in the current state.
    struct Commands {
        bool add = false, edit = false, remove = false, save = false, cancel = false, print = false,
             refresh = false, exit = false;
        bool tabs = false;         // changing the list
        bool gridEditable = false; // names can be typed in the grid
    };

    explicit CodeListEditor(DataModule& data);
    ~CodeListEditor();
    CodeListEditor(const CodeListEditor&) = delete;
    CodeListEditor& operator=(const CodeListEditor&) = delete;

    // The rows of the current list (F_ID, F_code, F_name, F_type) in entry order, with the
    // cached edits of the editing state.
    RecordSet& records() { return *m_records; }

    // Opens the first tab's list ("area"). False after a reported failure; the grid is empty then.
    bool open();
    int currentTab() const { return m_tab; }
    const CodeListTab& tab() const;
    QString type() const;
    // Shows another list; refused (false, nothing changes) while editing or for no such tab.
    bool selectTab(int index);
    // Reads the current list again.
    bool refresh();

    State state() const { return m_state; }
    Commands commands() const;
    bool hasPendingChanges() const;

    // "新增": editing state, and a new empty row appended and made current. Returns its row.
    int add();
    // "修改": editing state; refused with emptyEditMessage() (kind 3) when the list is empty.
    bool edit();
    // "保存": gives every row of the list this tab's type string (so rows a picker added as
    // "pstype" read "PStype" afterwards) and writes every insert, change and deletion in one
    // transaction, then returns to browse state. On failure nothing is written, the edits stay
    // and the state stays editing, after saveFailedMessage() (kind 3).
    bool save();
    // "取消": back to browse state; every pending edit is thrown away.
    void cancel();
    // "删除" (browse state): emptyDeleteMessage() (kind 0) on an empty list; otherwise asks
    // deleteQuestion() and, unless declined, deletes the current row from the database at once.
    bool remove();

    static QString printTitle() { return QStringLiteral("基本代码列表"); }
    static QString emptyEditMessage() { return QStringLiteral("此表为空，没有记录需要修改！"); }
    static QString emptyDeleteMessage() { return QStringLiteral("此表是空表，不需要删除！"); }
    // 真的要删除 " 区    域 "张三吗？
    static QString deleteQuestion(const QString& caption, const QString& name)
    {
        return QStringLiteral("真的要删除 \"%1\"%2吗？").arg(caption, name);
    }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }
    // Asked before the window closes with unsaved edits; yes closes and discards them.
    static QString closeQuestion()
    {
        return QStringLiteral("当前列表的修改尚未保存，真的要放弃修改并退出吗？");
    }

private:
    bool load();
    // Writes the cached edits in one transaction and makes them the list's own; false (with
    // nothing written and the edits kept) when that failed.
    bool writeEdits();

    DataModule& m_data;
    std::unique_ptr<RecordSet> m_records;
    int m_tab = 0;
    State m_state = State::Browse;
};
