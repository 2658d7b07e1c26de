#include "features/agenda/widgets/plan_final_stretch_list.h"

#include "core/state/provider_scope.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/models/plan_final_stretch.h"
#include "features/agenda/widgets/agenda_record_line_delegate.h"
#include "features/agenda/widgets/agenda_record_list_model.h"

#include <QFont>
#include <QListView>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString planStretchTitle(const QJsonObject& row, bool showPatient)
{
    const QString title = readText(row, u"activity", QStringLiteral("Atividade")) + u' '
        + row.value(u"n").toVariant().toString() + u'/' + row.value(u"total").toVariant().toString();
    return showPatient ? readText(row, u"patient_name", QStringLiteral("Paciente")) + QStringLiteral(" · ") + title
                       : title;
}

BadgeTone planStretchTone(const QJsonObject& row)
{
    return PlanFinalStretch::isLast(row) ? BadgeTone::danger : BadgeTone::gold;
}

QVariant planStretchDescribe(const QJsonObject& row, int role, bool showPatient)
{
    switch (role) {
    case Qt::DisplayRole:
        return planStretchTitle(row, showPatient);
    case Qt::FontRole: {
        QFont font;
        font.setWeight(QFont::DemiBold);
        return font;
    }
    case agendaPillTextRole:
        return PlanFinalStretch::status(row);
    case agendaPillToneRole:
        return int(planStretchTone(row));
    case Qt::DecorationRole:
        // The plan's very last session carries a bookmark.
        return row.value(u"last_of_plan") == QJsonValue(true)
            ? themedIcon(u"bookmark", badgeColors(planStretchTone(row)).text)
            : QIcon();
    case agendaTrailingRole:
        return PlanFinalStretch::when(row, readProvider(clinicClockProvider)).value_or(QString());
    default:
        return {};
    }
}

} // namespace

PlanFinalStretchList::PlanFinalStretchList(
    const JsonList& rows, bool showPatient, std::function<void(const QJsonObject&)> onTap, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* model = new AgendaRecordListModel(
        [showPatient](const QJsonObject& row, int, int role) { return planStretchDescribe(row, role, showPatient); },
        this);
    model->setRecords(rows);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("planFinalStretchList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setItemDelegate(new AgendaRecordLineDelegate(m_list));
    m_list->setModel(model);
    if (onTap) {
        m_list->viewport()->setCursor(Qt::PointingHandCursor);
        connect(m_list, &QListView::clicked, this,
            [onTap](const QModelIndex& index) { onTap(index.data(agendaRecordRole).toJsonObject()); });
    }
    column->addWidget(m_list);
}

} // namespace oravela

#include "moc_plan_final_stretch_list.cpp"
