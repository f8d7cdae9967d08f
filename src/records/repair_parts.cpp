/*
 * Builds the statements and row edits for the parts lines of a repair in t_PJdetail. The
 * DetailLink returned by link reopens the parts record set whenever the current repair of
 * `repairs` changes. Other helpers add a default line, find a line with neither part code nor
 * name, and stamp every line with a repair code. The saver calls firstEmptyLine before it writes
 * and setRepairCode inside its transaction, so the lines follow whatever code the repair is
 * finally stored under.
 */
#include "records/repair_parts.h"

#include "data/data_services.h"
#include "data/detail_link.h"
#include "data/record_set.h"
#include "reference/code_list_source.h"

namespace {

const QString kRepairCode = QStringLiteral("F_WXcode");
const QString kAmount = QStringLiteral("F_amount");
const QString kPrice = QStringLiteral("F_price");
const QString kTotal = QStringLiteral("F_totalprice");

} // namespace

namespace RepairParts {

SqlStatement ofRepair(const QString& repairCode)
{
    return {QStringLiteral("SELECT * FROM t_PJdetail WHERE F_WXcode = ? ORDER BY F_ID"), {repairCode}};
}

SqlStatement ofNewRepair()
{
    // `WHERE 1 = 0` yields the table's columns with no rows, so the set opens empty and new lines
    // can still be appended to it.
    return {QStringLiteral("SELECT * FROM t_PJdetail WHERE 1 = 0"), {}};
}

DetailLink* link(RecordSet& repairs, RecordSet& parts, DataServices& services, QObject* parent)
{
    auto* partsLink = new DetailLink(repairs, QStringLiteral("F_WXcode"), parent);
    auto open = [&parts, &services](const SqlStatement& statement) {
        services.openQuery(parts, statement.sql, statement.values);
    };
    partsLink->setOpen([open](const QString& code) { open(ofRepair(code)); });
    partsLink->setClose([&parts] { parts.close(); });
    partsLink->setOpenNew([open] { open(ofNewRepair()); });
    return partsLink;
}

SqlStatement nameSource()
{
    return CodeListSource::distinctNames(QStringLiteral("pjname"));
}

int appendLine(RecordSet& parts, const QString& repairCode)
{
    if (!parts.isOpen())
        return -1;
    const int row = parts.appendRow();
    if (row < 0)
        return -1;
    parts.setValue(row, kRepairCode, repairCode);
    parts.setValue(row, kAmount, 1.0);
    parts.setValue(row, kPrice, 0.0);
    parts.setValue(row, kTotal, 0.0);
    parts.setValue(row, QStringLiteral("F_IFshouFei"), false);
    return row;
}

int firstEmptyLine(RecordSet& parts)
{
    return parts.firstPendingRowWithout({QStringLiteral("F_code"), QStringLiteral("F_name")});
}

bool setRepairCode(RecordSet& parts, const QString& repairCode)
{
    // Fetching all rows first makes rowCount cover the whole set, so the loop reaches every line,
    // not only those read so far.
    parts.fetchAll();
    for (int row = 0; row < parts.rowCount(); ++row) {
        // Rows already carrying the code are not set again; the first row that refuses the new
        // value stops the loop with false.
        if (parts.value(row, kRepairCode).toString() != repairCode &&
            !parts.setValue(row, kRepairCode, repairCode))
            return false;
    }
    return true;
}

QString deleteQuestion(const QString& name, const QString& spec)
{
    return QStringLiteral("真的要删除当前品牌为： %1 规格为: %2 商品吗？").arg(name, spec);
}

} // namespace RepairParts
