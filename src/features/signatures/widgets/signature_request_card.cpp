/*
 * Lays out one signing request when the card is constructed and has no way to refresh it, so a
 * changed busy or compact state needs a new card. The request is copied into the card, and the
 * three buttons send that copy out through the card's signals. The card decides nothing itself;
 * whoever listens carries out the view, refusal or signature.
 */
#include "features/signatures/widgets/signature_request_card.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/signatures/models/incoming_signature_requests.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SignatureRequestCard::SignatureRequestCard(const QJsonObject& request, bool busy, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_request(request)
{
    setObjectName(QStringLiteral("signatureRequestCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    // Made without a parent because setContent below hands it to the card.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A missing or non-object requester becomes an empty object, so the avatar address is then
    // read from an object with no keys.
    const QJsonObject requester = request.value(u"requester").toObject();
    auto* asker
        = new MemberAvatarRow(incomingSignatureRequester(request), readText(requester, u"avatar_url"), 32, body);
    asker->setNameFont(16, QFont::Medium);
    column->addWidget(asker);
    column->addWidget(makeWrappedLabel(incomingSignatureSentence(request), body));
    if (const QString note = readText(request, u"note"); !note.isEmpty()) {
        QLabel* quoted = makeWrappedLabel(QStringLiteral("“") + note + QStringLiteral("”"), body, "caption");
        // font() gives a read-only reference, so the italic flag goes on a copy that is then set
        // back; the caption size is kept.
        QFont italic = quoted->font();
        italic.setItalic(true);
        quoted->setFont(italic);
        column->addWidget(quoted);
    }
    column->addWidget(buildButtons(busy, compact));
    card->setContent(body);
    outer->addWidget(card);
}

QWidget* SignatureRequestCard::buildButtons(bool busy, bool compact)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QPushButton* view = makeTextButton(compact ? QStringLiteral("Ver") : QStringLiteral("Ver documento"), row);
    view->setIcon(themedIcon(u"visibility", appColors().sage600));
    QPushButton* deny = makeTextButton(QStringLiteral("Recusar"), row);
    QPushButton* approve = makeFilledButton(busy ? QString() : QStringLiteral("Assinar"), row);
    approve->setObjectName(QStringLiteral("signatureRequestApprove"));
    // While busy the label is empty, and this width keeps the button from shrinking around the
    // small spinner.
    approve->setMinimumWidth(96);
    if (busy) {
        auto* spin = new QHBoxLayout(approve);
        spin->setContentsMargins(0, 0, 0, 0);
        spin->addWidget(new BusySpinner(16, Qt::white, approve), 0, Qt::AlignCenter);
    }
    for (QPushButton* button : { view, deny, approve })
        button->setEnabled(!busy);
    connect(view, &QPushButton::clicked, this, [this] { emit viewRequested(m_request); });
    connect(deny, &QPushButton::clicked, this, [this] { emit denyRequested(m_request); });
    connect(approve, &QPushButton::clicked, this, [this] { emit approveRequested(m_request); });
    // On a wide window the stretch pushes the buttons to the right edge at their own widths. On a
    // compact one there is no stretch, and "Recusar" and "Assinar" share equally the room "Ver"
    // leaves.
    if (!compact)
        line->addStretch(1);
    line->addWidget(view);
    line->addWidget(deny, compact ? 1 : 0);
    line->addWidget(approve, compact ? 1 : 0);
    return row;
}

} // namespace oravela

#include "moc_signature_request_card.cpp"
