/*
 * Switches the record page between the note composer and a card standing in for it while the
 * patient's composer floats in the dock. follow() compares the dock's sessions with what is on
 * show and swaps the two widgets when they disagree. The card's button only parks the draft and
 * closes the dock session; the composer returns through follow(), when the dock reports the
 * change.
 */
#include "features/clinical_notes/widgets/new_note_card.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/medical_records/medical_record_route.h"
#include "features/medical_records/medical_record_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// record.state must be set and outlive the card, as follow() and the button read it without a
// check. The first follow() call finds neither widget and builds the one that applies.
NewNoteCard::NewNoteCard(MedicalRecordPanelContext record, bool expandEditor, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_expandEditor(expandEditor)
{
    setObjectName(QStringLiteral("newNoteCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&readProvider(floatingEditorDockProvider), &Notifier::changed, this, &NewNoteCard::follow);
    follow();
}

// Runs on every change of the dock, including those for other patients, so it must do nothing when
// the right widget is already there. Both pointers are QPointers and turn null on delete; that is
// what lets the next switch pass its test.
void NewNoteCard::follow()
{
    const QString patientId = m_record.state->patientId();
    const bool floating
        = readProvider(floatingEditorDockProvider).sessionOf(EvolutionComposer::dockOwnerKey(patientId)) != nullptr;
    // The session is looked up by a key made from the patient id, so another patient's floating
    // composer does not replace this one.
    if (floating && !m_detached) {
        delete m_composer;
        m_detached = buildDetachedCard();
        layout()->addWidget(m_detached);
    } else if (!floating && !m_composer) {
        delete m_detached;
        // The tab is compared in lower case, so "Evolucao" gives the composer focus too. A route
        // without a tab yields an empty string and no autofocus.
        const QString tab = m_record.state->route().tab.value_or(QString()).toLower();
        EvolutionComposerParams params { .patientId = patientId,
            .patient = m_record.state->patient(),
            .autofocus = tab == u"evolucao" || tab == u"historico",
            .expandEditor = m_expandEditor,
            .floatingSessionId = std::nullopt,
            .initialDraft = EvolutionComposer::takeParkedDraft(patientId) };
        m_composer = new EvolutionComposer(std::move(params), this);
        layout()->addWidget(m_composer);
    }
}

// Only builds the card; follow() puts it in the layout and owns the choice of when it is shown.
QWidget* NewNoteCard::buildDetachedCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("detachedComposerCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* mark = new QLabel(card);
    mark->setObjectName(QStringLiteral("detachedComposerIcon"));
    mark->setPixmap(iconPixmap(QStringLiteral("open_in_new"), appColors().sage700, 20, devicePixelRatioF()));
    heading->addWidget(mark, 0, Qt::AlignTop);
    auto* title = new QLabel(QStringLiteral("A caixa de anotação está aberta na barra lateral"), card);
    title->setWordWrap(true);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* hint = new QLabel(QStringLiteral("Continue escrevendo por lá enquanto navega pelo sistema. Quando quiser, "
                                           "traga a caixa de volta para cá."),
        card);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* back = makeTonalButton(QStringLiteral("Trazer de volta para o prontuário"), card);
    back->setIcon(themedIcon(u"south_west", appColors().sage700));
    back->setObjectName(QStringLiteral("bringComposerBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        const QString patientId = m_record.state->patientId();
        // Parked before the session is closed: closing it is what leads follow() to build the new
        // composer, which takes its initial draft from there. In the reverse order the composer
        // could be built without the text.
        EvolutionComposer::parkDraft(patientId);
        readProvider(floatingEditorDockProvider).closeOwner(EvolutionComposer::dockOwnerKey(patientId));
    });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addStretch(1);
    return card;
}

} // namespace oravela

#include "moc_new_note_card.cpp"
