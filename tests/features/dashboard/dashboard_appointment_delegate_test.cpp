// A row of today's appointments keeps what it measured of a font only for that font.

#include "core/widgets/data/json_record_model.h"
#include "features/dashboard/widgets/dashboard_appointment_delegate.h"

#include "screen_fixture.h"

#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>

using namespace oravela;
using namespace oravela::tests;

// Checks a delegate that measures and paints appointment rows. One test asks the same delegate for
// sizes under a small and a large font and compares it with a fresh one; the other paints two rows
// into an image and probes one pixel. Rows come from JSON records through a model on a list view.
// The delegate is declared after the view it is given, so it is destroyed first.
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
        // The shared delegate measures the small font before the large one, so it has an old
        // result it could wrongly reuse. The fresh delegate has none and gives the expected size,
        // and going back to the small font must give the first size again.
        const QSize before = delegate.sizeHint(small, index);
        DashboardAppointmentDelegate fresh(false, &list);
        EXPECT_EQ(delegate.sizeHint(large, index), fresh.sizeHint(large, index));
        EXPECT_GT(delegate.sizeHint(large, index).height(), before.height());
        EXPECT_EQ(delegate.sizeHint(small, index), before);
    }
}

// The professional's line starts with their avatar; the other lines are text alone.
TEST_F(ScreenTest, AnAppointmentRowShowsTheProfessionalBesideTheirAvatar)
{
    QListView list;
    JsonRecordModel model;
    model.setColumns({ DataColumn { QStringLiteral("patient_name") } });
    model.setRecords({ QJsonObject { { "patient_name", "Ana" }, { "service", "Consulta" },
                           { "professional_name", "Carla Dias" }, { "starts_at", "2026-12-16T11:00:00Z" } },
        QJsonObject { { "patient_name", "Ana" }, { "service", "Consulta" }, { "unit_name", "Carla Dias" },
            { "starts_at", "2026-12-16T11:00:00Z" } } });
    list.setModel(&model);
    DashboardAppointmentDelegate delegate(false, &list);
    QStyleOptionViewItem option;
    option.font.setPixelSize(13);
    QFont bold = option.font;
    bold.setWeight(QFont::DemiBold);
    const int line = QFontMetrics(bold).height();
    // The third line's middle, inside the avatar's circle and above its initials.
    const QPoint probe(8 + 48 + 12 + 10, 8 + 2 * (line + 2) + line / 2 - 7);
    for (const int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        option.rect = QRect(QPoint(0, 0), QSize(400, delegate.sizeHint(option, model.index(row, 0)).height()));
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, 0));
        painter.end();
        // Both rows carry the text "Carla Dias", but row 0 has it as professional_name and row 1
        // as unit_name. The probed pixel must therefore be coloured in row 0 and stay white in row
        // 1.
        EXPECT_EQ(image.pixelColor(probe) != QColor(Qt::white), row == 0);
    }
}
