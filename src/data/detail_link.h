#pragma once

#include <QObject>
#include <QString>

#include <functional>

class RecordSet;

// Keeps detail lists on a master list's current row: the details of the row's key are opened
// whenever the current row changes, and closed when there is no row or the row has no key. An
// editor working on a record the list does not show yet (a new order) pins the details to its
// key until it relinks them to the list.
//
//   m_linesLink = new DetailLink(m_orders, QStringLiteral("F_code"), this);
//   m_linesLink->setOpen([this](const QString& code) { openLines(code); });
//   m_linesLink->setClose([this] { m_lines.close(); });
class DetailLink : public QObject {
    Q_OBJECT
public:
    using Open = std::function<void(const QString& key)>;
    using Close = std::function<void()>;
    using OpenNew = std::function<void()>;

    DetailLink(RecordSet& master, const QString& keyField, QObject* parent);

    void setOpen(Open open) { m_open = std::move(open); }
    void setClose(Close close) { m_close = std::move(close); }
    // Opens the details of a record not stored yet: empty, ready for lines to be added. Without
    // it such a record's details stay closed.
    void setOpenNew(OpenNew openNew) { m_openNew = std::move(openNew); }

    // Opens the details of the master's current row (closes them without one), unless pinned.
    void follow();
    // Shows the details of the key whatever the master's current row. An empty key is a record
    // not stored yet: its details open empty (setOpenNew). A new record never reads details by
    // the key it expects to take, since another workstation may store a record under it first.
    void pin(const QString& key);
    // Lets the details follow the master again, from its current row.
    void relink();
    bool isPinned() const { return m_pinned; }

private:
    void show(const QString& key);

    RecordSet& m_master;
    QString m_keyField;
    Open m_open;
    Close m_close;
    OpenNew m_openNew;
    bool m_pinned = false;
};
