// A row of today's appointments keeps what it measured of a font only for that font.

#include "core/widgets/data/json_record_model.h"
#include "features/dashboard/widgets/dashboard_appointment_delegate.h"

#include "screen_fixture.h"

#include <QListView>
#include <QStyleOptionViewItem>

using namespace oravela;
using namespace oravela::tests;

TEST_F(ScreenTest, AnAppointmentRowIsMeasuredAgainUnderANewFont)
{
    QListView list;
    JsonRecordModel model;
    model.setRecords({ QJsonObject { { "patient_name", "Ana" }, { "service", "Consulta" },
                           { "starts_at", "2026-12-16T11:00:00Z" }, { "ends_at", "2026-12-16T11:30:00Z" } },
        QJsonObject { { "patient_name", "Bruno" }, { "starts_at", "2026-12-16T12:00:00Z" } } });
    list.setModel(&model);
    DashboardAppointmentDelegate delegate(false, &list);
    QStyleOptionViewItem small;
    small.font.setPixelSize(11);
    small.rect = QRect(0, 0, 400, 10);
    QStyleOptionViewItem large = small;
    large.font.setPixelSize(30);
    for (const int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row, 0);
        const QSize before = delegate.sizeHint(small, index);
        DashboardAppointmentDelegate fresh(false, &list);
        EXPECT_EQ(delegate.sizeHint(large, index), fresh.sizeHint(large, index));
        EXPECT_GT(delegate.sizeHint(large, index).height(), before.height());
        EXPECT_EQ(delegate.sizeHint(small, index), before);
    }
}
