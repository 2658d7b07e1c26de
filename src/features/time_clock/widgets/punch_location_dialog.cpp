/*
 * Shows where one punch was made: badge, reference place, distance and, when the entry has
 * coordinates, a map with its point. The coordinates are read from the entry in three places by
 * the same function, so the map, the browser button and the link agree on whether there is a
 * point. The dialog answers nothing; showTimeClockLocationDialog just completes when it closes.
 */
#include "features/time_clock/widgets/punch_location_dialog.h"

#include "core/desktop/service_link.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/widgets/time_clock_badges.h"
#include "features/time_clock/widgets/time_clock_location_map.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Plain text, so a place name that contains markup is shown as written.
QLabel* punchLocationLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Two fifths of the window's height, kept within 200 to 360: a window of 800 gives 320, one of 400
// gives 160 and so 200, one of 1000 gives 400 and so 360. Without a context, 600 is assumed, which
// gives 240.
int punchLocationMapHeight(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    const int windowHeight = window ? window->height() : 600;
    return std::clamp(windowHeight * 2 / 5, 200, 360);
}

} // namespace

PunchLocationDialog::PunchLocationDialog(QWidget* context, const QJsonObject& entry)
    : AppDialog(dialogParentFor(context))
    , m_entry(entry)
{
    setObjectName(QStringLiteral("punchLocationDialog"));
    auto* column = new QVBoxLayout(this);
    auto* title = new AppDialogTitle(QStringLiteral("Local da batida"), this);
    title->setNamedIcon(QStringLiteral("place"), currentAccent().primary);
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // buildContent calls parentWidget(), which works here because the base class already has its
    // parent.
    scroll->setWidget(buildContent(entry));
    column->addWidget(scroll, 1);

    QList<QPushButton*> buttons;
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith({}); });
    buttons.append(close);
    // The same test as in buildContent: the button appears only together with the map.
    if (timeClockEntryCoordinates(entry)) {
        auto* maps = makeFilledButton(QStringLiteral("Abrir no Google Maps"));
        maps->setIcon(themedIcon(QStringLiteral("open_in_new"), currentAccent().onPrimary));
        connect(maps, &QPushButton::clicked, this, &PunchLocationDialog::openMaps);
        buttons.append(maps);
    }
    column->addWidget(new DialogActions(buttons, this));
    const int width = int(DialogMetrics::dialogWidth(context, 760));
    // In a narrow window the minimum follows the width: 500 gives 500, not 760.
    setMinimumWidth(std::min(width, 760));
    resize(width, sizeHint().height());
}

QWidget* PunchLocationDialog::buildContent(const QJsonObject& entry)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The gaps are added one by one with each optional line, so a line left out leaves no double
    // gap.
    column->setSpacing(0);
    column->addWidget(new TimeClockLocationBadge(entry, content), 0, Qt::AlignLeft);
    // A missing or non-string name reads as empty, and one made of blanks becomes so after
    // trimming; neither gets a line.
    const QString place = entry.value(u"location_name").toString().trimmed();
    if (!place.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(punchLocationLine(QStringLiteral("Local de referência: ") + place, content));
    }
    if (const std::optional<QString> distance = timeClockDistanceLine(entry)) {
        column->addSpacing(4);
        column->addWidget(punchLocationLine(*distance, content));
    }
    column->addSpacing(12);
    const std::optional<TimeClockPoint> point = timeClockEntryCoordinates(entry);
    // Returns before the map is made, so map() stays null for such an entry.
    if (!point) {
        column->addWidget(punchLocationLine(QStringLiteral("Esta batida não tem coordenadas disponíveis. Nenhum "
                                                           "ponto será mostrado no mapa."),
            content));
        return content;
    }
    m_map = new TimeClockLocationMap(content);
    // Measured on the dialog's parent, since the dialog has no final size yet and the content
    // isn't in it.
    m_map->setMapHeight(punchLocationMapHeight(parentWidget()));
    m_map->setView(point, std::nullopt);
    column->addWidget(m_map);
    column->addSpacing(8);
    auto* coordinates = punchLocationLine(
        timeClockCoordinateText(point->latitude) + QStringLiteral(", ") + timeClockCoordinateText(point->longitude),
        content);
    coordinates->setObjectName(QStringLiteral("punchCoordinates"));
    // Lets the member of staff copy the pair with the mouse or the keyboard.
    coordinates->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(coordinates);
    return content;
}

// Reads the point again from the stored entry. A missing point stops the condition before it is
// dereferenced, and it gives the same notice as a link that didn't open. The address is passed
// fully percent-encoded.
void PunchLocationDialog::openMaps()
{
    const std::optional<TimeClockPoint> point = timeClockEntryCoordinates(m_entry);
    if (!point || !openServiceLink(timeClockMapsSearchUrl(*point).toString(QUrl::FullyEncoded)))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o mapa. Tente novamente."));
}

// The entry is taken by value, so the caller's object may go away while the dialog is open.
QCoro::Task<void> showTimeClockLocationDialog(QWidget* context, QJsonObject entry)
{
    auto* dialog = new PunchLocationDialog(context, entry);
    co_await runAppDialog(dialog, PunchLocationDialog::dialogKey);
}

} // namespace oravela

#include "moc_punch_location_dialog.cpp"
