/*
 * Lays out one punch entry as text lines and badges, then fetches its selfie into a slot left free
 * for it. The selfie takes two steps, a download address from the file API and then the image
 * itself, and a failure of either ends in the same muted line. The buttons only close the dialog
 * with a word, which showPunchDetailDialog hands to its caller as an optional. The map is the
 * exception: it opens on top and leaves this dialog open.
 */
#include "features/time_clock/widgets/punch_detail_dialog.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/widgets/punch_location_dialog.h"
#include "features/time_clock/widgets/punch_selfie_image.h"
#include "features/time_clock/widgets/time_clock_badges.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text, so that markup typed into a note or a name is shown as written. Without a role the
// label keeps the default look.
QLabel* detailLine(const QString& text, QWidget* parent, const char* role = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        label->setProperty("textRole", QLatin1String(role));
    return label;
}

} // namespace

PunchDetailDialog::PunchDetailDialog(QWidget* context, const QString& memberName, const QJsonObject& entry)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("punchDetailDialog"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new AppDialogTitle(
        timeClockPunchType(readText(entry, u"type")).label + QStringLiteral(" — ") + memberName, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content, which is made without a parent.
    scroll->setWidget(buildContent(entry));
    column->addWidget(scroll, 1);
    auto* remove = makeTextButton(QStringLiteral("Excluir"));
    connect(remove, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("delete")); });
    auto* adjust = makeTextButton(QStringLiteral("Ajustar"));
    connect(adjust, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("edit")); });
    auto* close = makeFilledButton(QStringLiteral("Fechar"));
    // The empty answer becomes nullopt in showPunchDetailDialog, the same as a dialog closed
    // without any answer.
    connect(close, &QPushButton::clicked, this, [this] { closeWith({}); });
    column->addWidget(new DialogActions({ remove, adjust, close }, this));
    // The minimum gives way when the metrics allow less than 380: a width of 320 gives a minimum
    // of 320, not 380.
    const int width = int(DialogMetrics::dialogWidth(context, 380));
    setMinimumWidth(std::min(width, 380));
    resize(width, sizeHint().height());
    // Comes after buildContent, which creates the slot that loadSelfie fills. An entry without a
    // selfie id gets no spinner and no line.
    const std::optional<QString> selfie = timeClockSelfieId(entry);
    if (selfie)
        loadSelfie(*selfie);
}

QWidget* PunchDetailDialog::buildContent(const QJsonObject& entry)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A moment that can't be read shows as a dash instead of dropping the line. The 'às' is quoted
    // as literal text: a punch at 08:02 ends in "às 08:02".
    const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"punched_at"));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    column->addWidget(detailLine(
        at ? brazil.toString(*at, QStringLiteral("dd/MM/yyyy 'às' HH:mm")) : QStringLiteral("—"), content, "subtitle"));
    column->addWidget(
        detailLine(QStringLiteral("Origem: ") + timeClockSource(readText(entry, u"source")).longLabel, content));
    // A missing field reads as false, so only an entry marked as adjusted gets this line; "gestor"
    // is the fallback for the name.
    if (entry.value(u"adjusted").toBool()) {
        QLabel* adjusted = detailLine(
            QStringLiteral("Ajustada por ") + readText(entry, u"adjusted_by_name", QStringLiteral("gestor")), content);
        const QColor tint = currentAccent().tertiary.isValid() ? currentAccent().tertiary : currentAccent().secondary;
        adjusted->setStyleSheet(QStringLiteral("color: %1;").arg(tint.name()));
        column->addWidget(adjusted);
    }
    const QString note = readText(entry, u"note");
    if (!note.isEmpty())
        column->addWidget(detailLine(QStringLiteral("Obs.: ") + note, content));
    column->addWidget(new TimeClockLocationBadge(entry, content), 0, Qt::AlignLeft);
    // Only a confirmed face gets a badge; a false or missing value adds nothing.
    if (entry.value(u"face_verified").toBool())
        column->addWidget(
            newTimeClockBadge(QStringLiteral("Rosto conferido"), TimeClockTone::sage, QStringLiteral("face"), content),
            0, Qt::AlignLeft);
    if (timeClockEntryCoordinates(entry)) {
        auto* map = makeTextButton(QStringLiteral("Ver localização no mapa"), content);
        map->setIcon(themedIcon(u"place", currentAccent().primary));
        // The entry is captured by value because the constructor's reference is gone by the time
        // of a click. The task isn't awaited: QCoro starts it at once and it runs on by itself.
        connect(map, &QPushButton::clicked, this, [this, entry] { showTimeClockLocationDialog(this, entry); });
        column->addWidget(map, 0, Qt::AlignLeft);
    }
    // Placed before the stretch, so the selfie follows the lines and the spare height stays below
    // it.
    m_selfieSlot = new QVBoxLayout;
    column->addLayout(m_selfieSlot);
    column->addStretch(1);
    return content;
}

void PunchDetailDialog::loadSelfie(const QString& storedFileId)
{
    auto* waiting = new BusySpinner(24, currentAccent().primary, this);
    waiting->setObjectName(QStringLiteral("punchSelfieWaiting"));
    m_selfieSlot->addWidget(waiting, 0, Qt::AlignHCenter);
    // Swaps the spinner for the result. Just one of the two callbacks below ends here, and adding
    // the widget to the slot moves it from the dialog into the scrolled content.
    const auto show = [this, waiting](QWidget* shown) {
        waiting->deleteLater();
        m_selfieSlot->addWidget(shown);
    };
    const auto unavailable = [this] { return detailLine(QStringLiteral("Selfie indisponível."), this, "muted"); };
    // Both callbacks use the dialog and its spinner, so the call is tied to `this`: the dialog can
    // be closed before the answer comes.
    whileAlive(
        this, readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId),
        [this, show, unavailable](const QJsonObject& answer) {
            const QString url = readText(answer, u"download_url");
            // An answer without an address counts as a failure, although the request succeeded.
            if (url.isEmpty()) {
                show(unavailable());
                return;
            }
            auto* image = new PunchSelfieImage(QUrl(url), this);
            // The image is already in the slot when its download fails, so the line is added and
            // the image removed. Its deletion is deferred because this runs inside the image's own
            // signal.
            connect(image, &PunchSelfieImage::failed, this, [this, image, unavailable] {
                m_selfieSlot->addWidget(unavailable());
                image->deleteLater();
            });
            show(image);
        },
        [show, unavailable](const std::exception_ptr&) { show(unavailable()); });
}

// The name and the entry are taken by value: a coroutine's reference parameters could dangle once
// it suspends.
QCoro::Task<std::optional<QString>> showPunchDetailDialog(QWidget* context, QString memberName, QJsonObject entry)
{
    auto* dialog = new PunchDetailDialog(context, memberName, entry);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, PunchDetailDialog::dialogKey);
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_punch_detail_dialog.cpp"
