/*
 * Turns a list of start times and the verdicts keyed by their positions into table rows, and
 * answers the view from those rows. Each verdict is reduced to one OccurrenceCheck when the rows
 * are set, and the status text, its tooltip and checkRole all come from that value, so they cannot
 * disagree. The end time is not stored: it is worked out from the start and the one duration
 * shared by all rows. Rows change only as a whole, through setOccurrences.
 */
#include "features/appointment_form/models/occurrence_rows_model.h"

#include <QLocale>

namespace oravela {

namespace {

QString occurrenceRowTip(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("Horário livre \u2014 clique para ver a agenda do dia");
    case OccurrenceCheck::busy:
        return QStringLiteral("Horário ocupado \u2014 clique para ver a agenda do dia e ajustar");
    case OccurrenceCheck::attention:
        return QStringLiteral("Horário com avisos \u2014 clique para ver a agenda do dia e ajustar");
    case OccurrenceCheck::failed:
        return QStringLiteral("Não foi possível verificar \u2014 clique para ver a agenda do dia");
    case OccurrenceCheck::checking:
        break;
    }
    return QStringLiteral("Verificando a disponibilidade \u2014 clique para ver a agenda do dia");
}

QString occurrenceRowDate(const QDateTime& start)
{
    // The locale is fixed so that day names do not follow the computer's language. An invalid date
    // gives an empty text and stays empty; otherwise the first letter is raised, so "seg" would
    // start as "Seg".
    const QString text
        = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(start, QStringLiteral("ddd, dd/MM/yyyy"));
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

OccurrenceCheck occurrenceCheckOf(const std::optional<AvailabilityVerdict>& verdict)
{
    if (!verdict)
        return OccurrenceCheck::checking;
    switch (verdict->kind) {
    case AvailabilityKind::free:
        return OccurrenceCheck::free;
    case AvailabilityKind::issues:
        // Issues with at least one conflict mean the slot is taken; issues made of warnings alone
        // only call for attention.
        return verdict->conflicts.isEmpty() ? OccurrenceCheck::attention : OccurrenceCheck::busy;
    case AvailabilityKind::unchecked:
        break;
    }
    return OccurrenceCheck::failed;
}

QString occurrenceCheckText(OccurrenceCheck check)
{
    switch (check) {
    case OccurrenceCheck::free:
        return QStringLiteral("Livre");
    case OccurrenceCheck::busy:
        return QStringLiteral("Ocupado");
    case OccurrenceCheck::attention:
        return QStringLiteral("Atenção");
    case OccurrenceCheck::failed:
        return QStringLiteral("Não verificado");
    case OccurrenceCheck::checking:
        break;
    }
    return QStringLiteral("Checando");
}

OccurrenceRowsModel::OccurrenceRowsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void OccurrenceRowsModel::setOccurrences(
    const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts)
{
    // The row count, the checks and the duration behind the length and end cells all change
    // together, so they are replaced inside one reset. Views drop their selection and persistent
    // indexes here.
    beginResetModel();
    m_durationMinutes = durationMinutes;
    m_rows.clear();
    // Verdict keys are positions in `starts`: key 2 belongs to the third start. After an
    // occurrence is moved or removed the map must follow the new order, or answers land on the
    // wrong rows.
    for (int i = 0; i < starts.size(); ++i)
        m_rows.append({ starts.at(i),
            occurrenceCheckOf(verdicts.contains(i) ? std::optional(verdicts.value(i)) : std::nullopt) });
    endResetModel();
}

int OccurrenceRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int OccurrenceRowsModel::columnCount(const QModelIndex& parent) const
{
    // Relies on removeColumn being the last enumerator: 6 + 1 gives seven columns. A column added
    // after it would not be shown.
    return parent.isValid() ? 0 : removeColumn + 1;
}

QString OccurrenceRowsModel::cellText(const Row& row, int column) const
{
    // Widened to qint64 before multiplying so the seconds cannot overflow an int. A 23:30 start
    // with 60 minutes ends at "00:30", with no sign of the next day in the cell.
    const QDateTime end = row.start.addSecs(qint64(m_durationMinutes) * 60);
    switch (column) {
    case statusColumn:
        return occurrenceCheckText(row.check);
    case dateColumn:
        return occurrenceRowDate(row.start);
    case startColumn:
        return row.start.toString(u"HH:mm");
    case lengthColumn:
        return QStringLiteral("%1m").arg(m_durationMinutes);
    case endColumn:
        return end.toString(u"HH:mm");
    default:
        return {};
    }
}

QString OccurrenceRowsModel::cellTip(const Row& row, int column) const
{
    switch (column) {
    case statusColumn:
        return occurrenceRowTip(row.check);
    case moveColumn:
        return QStringLiteral("Ajustar dia/horário");
    case removeColumn:
        return QStringLiteral("Excluir (mantém o total: acrescenta uma no fim)");
    default:
        return {};
    }
}

QVariant OccurrenceRowsModel::data(const QModelIndex& index, int role) const
{
    // Refuses invalid, out-of-range and other models' indexes, which keeps the row lookup below
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    case Qt::ToolTipRole:
    // The two action columns have no display text, so their tip is also what a screen reader is
    // given.
    case Qt::AccessibleTextRole: {
        const QString tip = cellTip(row, index.column());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case checkRole:
        return int(row.check);
    default:
        return {};
    }
}

QVariant OccurrenceRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles { QStringLiteral("Status"), QStringLiteral("Data"), QStringLiteral("Início"),
        QStringLiteral("Dur."), QStringLiteral("Fim") };
    // The action columns have no title; value() answers an empty string for sections 5 and 6,
    // where at() would be out of range.
    return titles.value(section);
}

Qt::ItemFlags OccurrenceRowsModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // Deleting is offered while more than one remains.
    if (index.column() == removeColumn && m_rows.size() < 2)
        return Qt::NoItemFlags;
    // Enabled without being selectable: cells react to clicks but take no selection.
    return Qt::ItemIsEnabled;
}

} // namespace oravela

#include "moc_occurrence_rows_model.cpp"
