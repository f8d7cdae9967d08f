#include "data/detail_link.h"

#include "data/record_set.h"

DetailLink::DetailLink(RecordSet& master, const QString& keyField, QObject* parent)
    : QObject(parent), m_master(master), m_keyField(keyField)
{
    connect(&master, &RecordSet::currentRowChanged, this, &DetailLink::follow);
}

void DetailLink::follow()
{
    if (m_pinned)
        return;
    const int row = m_master.isOpen() ? m_master.currentRow() : -1;
    show(row >= 0 ? m_master.value(row, m_keyField).toString() : QString());
}

void DetailLink::pin(const QString& key)
{
    m_pinned = true;
    show(key);
    if (key.isEmpty() && m_openNew)
        m_openNew();
}

void DetailLink::relink()
{
    m_pinned = false;
    follow();
}

void DetailLink::show(const QString& key)
{
    // A record without a key owns no details; the key-less rows of others are not its own.
    if (key.isEmpty()) {
        if (m_close)
            m_close();
    } else if (m_open) {
        m_open(key);
    }
}
