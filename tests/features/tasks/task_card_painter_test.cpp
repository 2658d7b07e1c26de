// The task card as the board keeps it at rest: painted on the column's surface from the shapes and lines the
// painter keeps across cards, it is the card painted anew by a painter that has drawn nothing yet.

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "features/tasks/widgets/task_card_painter.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

constexpr int taskPainterTestWidth = 268;

QImage taskCardImage(const TaskCardPainter& painter, const QJsonObject& card, bool onSurface)
{
    const QFont font;
    const QSize size(taskPainterTestWidth, painter.cardHeight(card, taskPainterTestWidth, font));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(appColors().surface);
    QPainter onImage(&image);
    BoardCardPaintState state;
    state.onSurface = onSurface;
    painter.paintCard(onImage, QRect(QPoint(0, 0), size), card, state, font);
    return image;
}

QJsonObject taskPainterTestCard(const QString& id, const QString& priority, const QString& due)
{
    return { { "id", id }, { "title", "Ligar para a paciente" }, { "priority", priority }, { "due_date", due },
        { "assigned_user", QJsonObject { { "id", 7 }, { "name", "Dra. Ana Souza" } } },
        { "checklist", QJsonArray { QJsonObject { { "text", "Um" }, { "done", true } } } }, { "comments_count", 3 } };
}

} // namespace

TEST(TaskCardPainter, ACardAtRestIsTheCardPaintedAnewWhateverCameBefore)
{
    ProviderScope scope;
    const ProviderScope::Installed installed(scope);
    readProvider(appThemeProvider);
    const QDate today(2026, 12, 16);
    // Cards of one size in other fills and borders (overdue, soon, none, finished), and the same deadlines,
    // badges, initials and counters on cards of other colours.
    const QJsonObject cards[] = {
        taskPainterTestCard("t1", "high", "2026-12-15"),
        taskPainterTestCard("t2", "low", "2026-12-15"),
        taskPainterTestCard("t3", "low", "2026-12-18"),
        taskPainterTestCard("t4", "low", "2026-12-24"),
        taskPainterTestCard("t5", "high", "2026-12-24"),
        taskPainterTestCard("t6", "high", "2026-12-15"),
        // The initials after the patient's underlined link.
        [] {
            QJsonObject card = taskPainterTestCard("t7", "high", "2026-12-15");
            card.insert("patient", QJsonObject { { "id", 9 }, { "full_name", "Maria Aparecida" } });
            return card;
        }(),
    };
    const QHash<QString, TaskCardPlace> places { { "t1", {} }, { "t2", {} }, { "t3", {} }, { "t4", {} }, { "t5", {} },
        { "t6", TaskCardPlace { .inDoneColumn = true } }, { "t7", {} } };
    TaskCardPainter shared;
    shared.setToday(today);
    shared.setPlaces(places);
    // Twice: the second round finds every shape and line kept.
    for (int round = 0; round < 2; ++round) {
        for (const QJsonObject& card : cards) {
            SCOPED_TRACE(card.value(u"id").toString().toStdString() + " round " + std::to_string(round));
            TaskCardPainter fresh;
            fresh.setToday(today);
            fresh.setPlaces(places);
            const QImage anew = taskCardImage(fresh, card, false);
            EXPECT_EQ(taskCardImage(shared, card, true), anew);
        }
    }
}
