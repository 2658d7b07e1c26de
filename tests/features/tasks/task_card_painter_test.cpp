// The task card as the board keeps it at rest: painted on the column's surface from the shapes and lines the
// painter keeps across cards, it is the card painted anew by a painter that has drawn nothing yet; and the texts
// the card metrics draw from the layouts they keep are the texts as the board's text functions draw them.

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/board/board_card_text.h"
#include "features/tasks/widgets/task_card_metrics.h"
#include "features/tasks/widgets/task_card_painter.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <functional>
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
        // A title over two lines and a description, on cards of two colours.
        [] {
            QJsonObject card = taskPainterTestCard("t8", "high", "2026-12-15");
            card.insert("title", "Confirmar com a paciente o horário da revisão e o preparo do exame de amanhã");
            card.insert("description", "Ligar depois das dez e confirmar o preparo.");
            return card;
        }(),
        [] {
            QJsonObject card = taskPainterTestCard("t9", "low", "2026-12-24");
            card.insert("title", "Confirmar com a paciente o horário da revisão e o preparo do exame de amanhã");
            card.insert("description", "Ligar depois das dez e confirmar o preparo.");
            return card;
        }(),
        // The initials after the patient's underlined link.
        [] {
            QJsonObject card = taskPainterTestCard("t7", "high", "2026-12-15");
            card.insert("patient", QJsonObject { { "id", 9 }, { "full_name", "Maria Aparecida" } });
            return card;
        }(),
    };
    const QHash<QString, TaskCardPlace> places { { "t1", {} }, { "t2", {} }, { "t3", {} }, { "t4", {} }, { "t5", {} },
        { "t6", TaskCardPlace { .inDoneColumn = true } }, { "t7", {} }, { "t8", {} }, { "t9", {} } };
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

// A title is never cut: its card grows a line for each line it wraps onto.
TEST(TaskCardPainter, ALongTitleWrapsWholeAndTheCardGrowsWithIt)
{
    ProviderScope scope;
    const ProviderScope::Installed installed(scope);
    readProvider(appThemeProvider);
    const QFont font;
    TaskCardMetrics metrics(font);
    using Role = TaskCardMetrics::Role;
    const QString longTitle = QStringLiteral("Confirmar com a paciente o horário da revisão, o preparo do exame de "
                                             "amanhã, o jejum de oito horas e a guia assinada pelo convênio");
    const int inner = taskPainterTestWidth - 20;
    const int lines = metrics.lineCount(Role::title, longTitle, inner, 200);
    ASSERT_GE(lines, 3);
    EXPECT_EQ(metrics.lineCount(Role::title, longTitle, inner, 2), 2) << "a bound still counts its cut line";
    TaskCardPainter painter;
    painter.setPlaces({ { "a", {} }, { "b", {} } });
    const QJsonObject shortCard { { "id", "a" }, { "title", "Ligar" } };
    const QJsonObject longCard { { "id", "b" }, { "title", longTitle } };
    EXPECT_EQ(painter.cardHeight(longCard, taskPainterTestWidth, font)
            - painter.cardHeight(shortCard, taskPainterTestWidth, font),
        (lines - 1) * metrics.height(Role::title));
    // Drawn as the board's text function draws every line of it.
    const QRect box(0, 0, inner, lines * metrics.height(Role::title));
    const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter onImage(&image);
        onImage.setFont(metrics.font(Role::title));
        draw(onImage);
        return image;
    };
    EXPECT_EQ(drawn([&](QPainter& p) { metrics.drawBlock(p, box, Role::title, longTitle, 200); }),
        drawn([&](QPainter& p) { paintBoardCardText(p, box, longTitle, metrics.font(Role::title), lines); }));
}

TEST(TaskCardMetrics, KeptLayoutsDrawTheTextsAsTheBoardsTextFunctions)
{
    const QFont base;
    TaskCardMetrics metrics(base);
    using Role = TaskCardMetrics::Role;
    const QString longText = QStringLiteral("Confirmar com a paciente o horário da revisão e o preparo do exame");
    struct Case
    {
        const char* name;
        Role role;
        QString text;
        int width;
        int lines;
    };
    // What fits, what wraps, what is cut with "…", a word longer than the line, and a line break.
    const Case cases[] = {
        { "fits", Role::title, "Ligar", 200, 2 },
        { "wraps", Role::small, longText, 260, 2 },
        { "cut on the second line", Role::title, longText, 180, 2 },
        { "cut on the only line", Role::title, longText, 180, 1 },
        { "a long word", Role::small, "Otorrinolaringologista-pediátrica", 90, 2 },
        { "a line break", Role::title, "Ligar\npara a paciente de novo amanhã cedo", 120, 2 },
    };
    const auto drawn = [](const QRect& box, const std::function<void(QPainter&)>& draw) {
        QImage image(box.size() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(0xFF202020));
        draw(painter);
        return image;
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            const QFont& font = metrics.font(c.role);
            const QRect box(10, 10, c.width, c.lines * metrics.height(c.role));
            const QImage expected = drawn(box, [&](QPainter& painter) {
                painter.setFont(font);
                paintBoardCardText(painter, box, c.text, font, c.lines);
            });
            EXPECT_EQ(drawn(box,
                          [&](QPainter& painter) {
                              painter.setFont(font);
                              metrics.drawBlock(painter, box, c.role, c.text, c.lines);
                          }),
                expected);
        }
    }
    // One line, at the left as a name at its baseline, at the right as a deadline in its box.
    for (const QString& text : { QStringLiteral("Dra. Ana Souza"), QStringLiteral("Atrasada 3 dias") }) {
        SCOPED_TRACE(text.toStdString());
        const QRect box(10, 10, metrics.width(Role::dueAccent, text) + 8, 24);
        const QFont& font = metrics.font(Role::dueAccent);
        const auto both = [&](Qt::Alignment alignment, const std::function<void(QPainter&)>& old) {
            EXPECT_EQ(drawn(box,
                          [&](QPainter& painter) { metrics.drawLine(painter, box, alignment, Role::dueAccent, text); }),
                drawn(box, [&](QPainter& painter) {
                    painter.setFont(font);
                    old(painter);
                }));
        };
        both(Qt::AlignLeft, [&](QPainter& painter) { drawBoardCardLine(painter, box, text); });
        both(
            Qt::AlignRight, [&](QPainter& painter) { painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text); });
    }
}
