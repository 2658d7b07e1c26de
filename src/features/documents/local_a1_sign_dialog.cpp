/*
 * Builds the confirmation shown before a signature with the registered A1 certificate and turns
 * its outcome into a bool. The constructor reads the user and the clock once into m_certificate;
 * the context card, the blocked notice and the state of the "Assinar" button all come from that
 * one reading. showLocalA1SignDialog opens the dialog, waits for it and reduces a missing answer
 * to false. No signature happens here.
 */
#include "features/documents/local_a1_sign_dialog.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The label is fixed to the size of its pixmap, so the icon keeps its place when the text beside
// it wraps over several lines.
QLabel* a1MutedIcon(const QString& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("localA1LineIcon"));
    label->setProperty("iconName", icon);
    label->setPixmap(iconPixmap(icon, appColors().inkMuted, 16));
    label->setFixedSize(16, 16);
    return label;
}

// "<label>: <value>" after a muted icon; the value is shown as plain text (names come from the service).
QWidget* a1Line(const QString& icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(a1MutedIcon(icon, row), 0, Qt::AlignTop);
    auto* caption = new QLabel(label + QStringLiteral(": "), row);
    caption->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(caption, 0, Qt::AlignTop);
    auto* text = new QLabel(value, row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    layout->addWidget(text, 1);
    return row;
}

// The tone follows the reading already made in LocalA1Certificate; no date is compared again here,
// so the badge and the blocked notice cannot disagree.
AppBadge* a1ValidityBadge(const LocalA1Certificate& certificate, QWidget* parent)
{
    using Validity = LocalA1Certificate::Validity;
    switch (certificate.validity) {
    case Validity::expired:
        return new AppBadge(QStringLiteral("Expirado"), BadgeTone::danger, {}, parent);
    case Validity::unreadable:
        return new AppBadge(QStringLiteral("Validade ilegível"), BadgeTone::danger, {}, parent);
    case Validity::validUntil:
        // lastDay is dereferenced without a check because readA1Validity fills it before choosing
        // validUntil. Other code that sets this validity must fill it too.
        return new AppBadge(QStringLiteral("Válido até ") + certificate.lastDay->toString(QStringLiteral("dd/MM/yyyy")),
            BadgeTone::success, {}, parent);
    case Validity::noEnd:
        break;
    }
    return new AppBadge(QStringLiteral("Válido"), BadgeTone::success, {}, parent);
}

} // namespace

// m_certificate is initialised before the body runs, which buildContextCard relies on. It is a
// copy: a user updated while the dialog is open changes neither the card nor the button.
LocalA1SignDialog::LocalA1SignDialog(QWidget* context, const QString& documentTitle)
    : AppFormDialog(
        context, QStringLiteral("Assinatura digital (ICP-Brasil A1)"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_certificate(LocalA1Certificate::fromUser(readProvider(authProvider).user(), readProvider(clinicClockProvider)))
{
    setObjectName(QStringLiteral("localA1SignDialog"));
    fields()->addFullWidthField(buildContextCard(documentTitle));
    // The notice and the disabled button share one source, since canSign() is the absence of a
    // blockedReason(). A blocked dialog still opens, so the user can read why.
    if (const std::optional<QString> reason = m_certificate.blockedReason()) {
        auto* blocked = new QLabel(*reason);
        blocked->setObjectName(QStringLiteral("localA1Blocked"));
        blocked->setTextFormat(Qt::PlainText);
        blocked->setWordWrap(true);
        blocked->setProperty("textRole", QStringLiteral("danger"));
        // The small type of the notes under a form, in the error colour.
        QFont small = blocked->font();
        small.setPixelSize(12);
        blocked->setFont(small);
        fields()->addFullWidthField(blocked);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_sign = makeFilledButton(QStringLiteral("Assinar"));
    m_sign->setIcon(themedIcon(QStringLiteral("verified_user"), Qt::white));
    m_sign->setIconSize(QSize(18, 18));
    // A disabled button emits no clicked signal, so a blocked certificate cannot reach
    // closeWith(true) through it.
    m_sign->setEnabled(m_certificate.canSign());
    connect(m_sign, &QPushButton::clicked, this, [this] { closeWith(true); });
    setActions({ cancel, m_sign });
}

QWidget* LocalA1SignDialog::buildContextCard(const QString& documentTitle)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("localA1Context"));
    // The selector names the card because QLabel is itself a QFrame: a bare "QFrame" rule would
    // also paint the background and corners on each label inside.
    card->setStyleSheet(QStringLiteral("QFrame#localA1Context { background: %1; border-radius: 8px; }")
                            .arg(appColors().background.name()));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(a1Line(QStringLiteral("person"), QStringLiteral("Assinando como"), m_certificate.signer, card));
    layout->addWidget(a1Line(QStringLiteral("description"), QStringLiteral("Documento"), documentTitle, card));
    // Without a certificate there is no name or validity to show, so the card ends after the
    // signer and the document, and the blocked notice explains the rest.
    if (!m_certificate.present)
        return card;
    layout->addWidget(a1Line(QStringLiteral("verified_user"), QStringLiteral("Certificado"), m_certificate.name, card));
    // This row is put together by hand because a1Line only takes a text as its value, and here the
    // value is a badge.
    auto* validity = new QWidget(card);
    auto* row = new QHBoxLayout(validity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(a1MutedIcon(QStringLiteral("event"), validity));
    auto* caption = new QLabel(QStringLiteral("Validade"), validity);
    caption->setProperty("textRole", QStringLiteral("caption"));
    row->addWidget(caption);
    AppBadge* badge = a1ValidityBadge(m_certificate, validity);
    badge->setObjectName(QStringLiteral("localA1Validity"));
    row->addWidget(badge);
    row->addStretch();
    layout->addWidget(validity);
    return card;
}

// The title is taken by value, so the coroutine frame holds its own copy whatever the caller does
// with the original.
QCoro::Task<bool> showLocalA1SignDialog(QWidget* context, QString documentTitle)
{
    auto answer = runAppDialog(new LocalA1SignDialog(context, documentTitle), LocalA1SignDialog::dialogKey);
    const std::optional<QVariant> value = co_await std::move(answer);
    // No value at all and a value of false both give false; only closeWith(true) leads to true.
    co_return value && value->toBool();
}

} // namespace oravela

#include "moc_local_a1_sign_dialog.cpp"
