// The controls beside each history entry's title, as a clinician uses them: the pencil and the "Mais
// ações" menu, clicked on the painted list, with what each choice sends and tells.

#include "core/diagnostics/error_message.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"

#include "history_panel_fixture.h"
#include "hurried_deletion.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela::tests {
namespace {

using Part = HistoryTimelineDelegate::Part;

class RecordEntryMenuTest : public ClinicalHistoryPanelTest
{
protected:
    QMenu* openActions(const QString& title)
    {
        if (!clickPart(title, Part::actionsButton))
            return nullptr;
        QMenu* menu = nullptr;
        waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; });
        return menu;
    }

    // The menu's lines; a disabled one starts with "~".
    QStringList menuLines(const QString& title)
    {
        QMenu* menu = openActions(title);
        if (!menu)
            return { QStringLiteral("(no menu)") };
        QStringList lines;
        for (const QAction* action : menu->actions())
            lines.append((action->isEnabled() ? QString() : QStringLiteral("~")) + action->text());
        menu->close();
        QCoreApplication::processEvents();
        return lines;
    }

    // Clicks the line of the entry's menu; false when it is missing or disabled.
    bool choose(const QString& title, const QString& label)
    {
        QMenu* menu = openActions(title);
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == label && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        menu->close();
        return false;
    }

    bool hasPencil(const QString& title) const { return partOf(title, Part::editButton).isValid(); }

    // The menu the keyboard opens on the entry (the list's current row, the menu key).
    QMenu* openFromKeyboard(const QString& title)
    {
        const std::optional<QString> key = keyTitled(title);
        QListView* list = panel->timeline()->view();
        if (!key || !panel->timeline()->rowOf(*key))
            return nullptr;
        list->setFocus();
        list->setCurrentIndex(list->model()->index(*panel->timeline()->rowOf(*key), 0));
        QTest::keyClick(list, Qt::Key_Menu);
        QMenu* menu = nullptr;
        waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; });
        return menu;
    }

    static QStringList linesOf(const QMenu* menu)
    {
        QStringList lines;
        for (const QAction* action : menu->actions())
            lines.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return lines;
    }

    static bool pick(QMenu* menu, const QString& label)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == label) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        return false;
    }

    void signInWith(const QStringList& permissions)
    {
        QJsonArray list { "medical_records.read", "medical_records.evolutions.read" };
        for (const QString& permission : permissions)
            list.append(permission);
        changeUser({ { "role", "member" }, { "permissions", list } });
    }
};

TEST_F(RecordEntryMenuTest, EachKindOfEntryOffersItsOwnLines)
{
    open();
    EXPECT_TRUE(hasPencil("Fisioterapia"));
    EXPECT_EQ(menuLines("Fisioterapia"),
        (QStringList { "Visualizar", "Falar com o paciente no WhatsApp", "Anexar documento",
            "Exportar (salvar, imprimir ou enviar)", "Corrigir medicação e materiais", "Arquivar", "Excluir" }));

    // An old document: moved or asked to be deleted, never edited, attached to or archived.
    EXPECT_FALSE(hasPencil("Atestado de comparecimento"));
    EXPECT_EQ(menuLines("Atestado de comparecimento"),
        (QStringList { "Visualizar", "Falar com o paciente no WhatsApp", "Exportar (salvar, imprimir ou enviar)",
            "Mover para outra aba", "Solicitar exclusão" }));
    const QStringList pending = menuLines("Receita de colírio");
    EXPECT_TRUE(pending.contains("~Exclusão solicitada, aguardando aprovação")) << pending.join(u'|').toStdString();
    EXPECT_FALSE(pending.contains("Excluir"));
    EXPECT_FALSE(pending.contains("Arquivar"));
    // From the keyboard, the menu key opens the current entry's menu.
    QListView* list = panel->timeline()->view();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(*panel->timeline()->rowOf(*keyTitled("Fisioterapia")), 0));
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* byKey = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (byKey = visibleDialog<QMenu>()) != nullptr; }));
    // The card's pencil and origin chip first, a separator, then the seven lines.
    EXPECT_EQ(byKey->actions().size(), 2 + 1 + 7);
    byKey->close();
    QCoreApplication::processEvents();
    QMenu* menu = openActions("Fisioterapia");
    ASSERT_NE(menu, nullptr);
    grabToPng(&window(), "history_entry_actions");
    grabToPng(menu, "history_entry_actions_menu");
    menu->close();
}

// The service closed the record: no pencil, no deletion, the reason as a line that does nothing; a reader
// who could change nothing anyway is not told.
TEST_F(RecordEntryMenuTest, AClosedRecordSaysWhyItCannotChange)
{
    open();
    EXPECT_FALSE(hasPencil("Retorno"));
    const QString hint
        = QStringLiteral("~Editar e excluir só nas primeiras 24h. Para corrigir, faça uma nova anotação.");
    const QStringList lines = menuLines("Retorno");
    EXPECT_TRUE(lines.contains(hint)) << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains("Excluir"));
    EXPECT_TRUE(hasPencil("Fisioterapia"));

    signInWith({});
    open();
    EXPECT_FALSE(menuLines("Retorno").contains(hint));
}

TEST_F(RecordEntryMenuTest, RightsDecideThePencilAndTheLines)
{
    const QString chat = QStringLiteral("Falar com o paciente no WhatsApp");
    const struct
    {
        QStringList permissions;
        bool pencil;
        QStringList lines;
    } cases[] = {
        { {}, false, { "Visualizar", chat, "Exportar (salvar, imprimir ou enviar)" } },
        // Correcting evolutions is enough to edit and attach, not to archive or delete.
        { { "medical_records.evolutions.update" }, true,
            { "Visualizar", chat, "Anexar documento", "Exportar (salvar, imprimir ou enviar)" } },
        { { "medical_records.delete" }, false,
            { "Visualizar", chat, "Exportar (salvar, imprimir ou enviar)", "Excluir" } },
        { { "medical_records.write" }, true,
            { "Visualizar", chat, "Anexar documento", "Exportar (salvar, imprimir ou enviar)",
                "Corrigir medicação e materiais", "Arquivar" } },
    };
    for (const auto& c : cases) {
        signInWith(c.permissions);
        open();
        const std::string who = c.permissions.join(u',').toStdString();
        EXPECT_EQ(hasPencil("Fisioterapia"), c.pencil) << who;
        EXPECT_EQ(menuLines("Fisioterapia").join(u'|'), c.lines.join(u'|')) << who;
    }
}

// The pencil, "ver alterações", the origin chip and a form's two buttons are painted on the card: the menu the
// keyboard opens lists them first, so each is reached without the mouse.
TEST_F(RecordEntryMenuTest, TheKeyboardMenuListsWhatTheCardPaints)
{
    open();
    QMenu* menu = openFromKeyboard("Fisioterapia");
    ASSERT_TRUE(menu);
    EXPECT_EQ(linesOf(menu).mid(0, 4), (QStringList { "Editar", "Trocar a etiqueta", "—", "Visualizar" }));
    ASSERT_TRUE(pick(menu, "Editar"));
    RecordEditDialog* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = visibleDialog<RecordEditDialog>()) != nullptr; }));
    edit->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RecordEditDialog>() == nullptr; }));

    // Closed and corrected once: its versions, no pencil.
    menu = openFromKeyboard("Retorno");
    ASSERT_TRUE(menu);
    EXPECT_EQ(linesOf(menu).mid(0, 3), (QStringList { "Ver alterações", "Trocar a etiqueta", "—" }));
    ASSERT_TRUE(pick(menu, "Ver alterações"));
    RecordVersionsDialog* versions = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (versions = visibleDialog<RecordVersionsDialog>()) != nullptr; }));
    versions->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RecordVersionsDialog>() == nullptr; }));

    menu = openFromKeyboard("Retorno");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(pick(menu, "Trocar a etiqueta"));
    QMenu* origins = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        origins = visibleDialog<QMenu>();
        return origins && origins->objectName() == u"historyOriginMenu";
    }));
    EXPECT_EQ(linesOf(origins), (QStringList { "Médico", "Triagem", "Outros" }));
    origins->close();
    QCoreApplication::processEvents();

    // An answered form has no menu of its own: the keyboard's holds its two buttons.
    chooseSubTab("Outros");
    menu = openFromKeyboard("Formulário Anamnese inicial preenchido pelo paciente");
    ASSERT_TRUE(menu);
    EXPECT_EQ(linesOf(menu), (QStringList { "Ver respostas", "Ir para a aba Formulários" }));
    ASSERT_TRUE(pick(menu, "Ir para a aba Formulários"));
    EXPECT_TRUE(waitUntil([this] { return screen->currentTabLabel() == QString::fromUtf8("Formulários"); }));
}

TEST_F(RecordEntryMenuTest, ThePencilEditsAndSavesTheRecord)
{
    open();
    ASSERT_TRUE(clickPart("Fisioterapia", Part::editButton));
    RecordEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordEditDialog>()) != nullptr; }));
    QPointer<RecordEditDialog> alive(dialog);
    // The text takes a little over half of the 768-pixel window (422 pixels), its toolbar above it.
    settleLayouts();
    const int editorHeight = findNamed<QWidget>(dialog, "recordEditBody")->height();
    EXPECT_GE(editorHeight, 422);
    EXPECT_LT(editorHeight, 422 + 80);
    retype(findNamed<QLineEdit>(dialog, "recordEditTitle"), "Fisioterapia corrigida");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    const auto sent = service().requestsTo("PUT", "/v1/patients/1/medical-records/5");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("title").toString(), "Fisioterapia corrigida");
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Registro atualizado"); }));
    EXPECT_TRUE(waitUntil([this] { return shownTitles().contains("Fisioterapia corrigida"); }));
}

// A correction whose answer was lost may be stored: left with "Cancelar", the history is read again and shows
// what the service holds.
TEST_F(RecordEntryMenuTest, AnEditLeftAfterALostAnswerShowsWhatTheServiceHolds)
{
    open();
    ASSERT_TRUE(clickPart("Fisioterapia", Part::editButton));
    RecordEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordEditDialog>()) != nullptr; }));
    const QPointer<RecordEditDialog> alive(dialog);
    retype(findNamed<QLineEdit>(dialog, "recordEditTitle"), "Fisioterapia corrigida");
    service().injectFault(
        "PUT", "/v1/patients/{id}/medical-records/{item}", FakeFault { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(shownTitles().contains("Fisioterapia corrigida"));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    EXPECT_TRUE(waitUntil([this] { return shownTitles().contains("Fisioterapia corrigida"); }));
    EXPECT_FALSE(notices().contains("Registro atualizado"));
}

TEST_F(RecordEntryMenuTest, ArchiveAndDeleteGoThroughTheService)
{
    open();
    service().replace("POST", "/v1/patients/{id}/medical-records/{item}/archive",
        FakeAnswer::json(QJsonObject { { "message", "Registro bloqueado." } }, 422));
    ASSERT_TRUE(choose("Retorno", "Arquivar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith("Erro ao arquivar")) << notices().last().toStdString();
    EXPECT_TRUE(shownTitles().contains("Retorno"));

    service().replace("POST", "/v1/patients/{id}/medical-records/{item}/archive", [&](const RecordedRequest& r) {
        const auto record
            = devService().store().update("medical_records", r.params.value("item"), { { "archived", true } });
        return FakeAnswer::json(QJsonObject { { "record", *record } });
    });
    ASSERT_TRUE(choose("Retorno", "Arquivar"));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Evolução arquivada. Ela sai da coluna, mas continua no histórico."); }));
    EXPECT_EQ(noticeTypeOf(window(), "Evolução arquivada. Ela sai da coluna, mas continua no histórico."),
        AppNoticeType::info)
        << "told, not celebrated";
    ASSERT_TRUE(waitUntil([this] { return !shownTitles().contains("Retorno"); }));

    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(choose("Fisioterapia", "Excluir"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/patients/1/medical-records/5").empty());
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose("Fisioterapia", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return !panel->entryOf("record:5"); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/patients/1/medical-records/5").size(), 1u);
}

// The deletion's answer was lost (the service may have deleted it): told as not known, and the history read
// again shows that the entry is gone.
TEST_F(RecordEntryMenuTest, ADeletionWhoseAnswerWasLostReadsTheHistoryAgain)
{
    open();
    service().injectFault(
        "DELETE", "/v1/patients/{id}/medical-records/{item}", FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose("Fisioterapia", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([this] { return !panel->entryOf("record:5"); })) << "the deleted entry leaves the list";
}

TEST_F(RecordEntryMenuTest, DocumentsLeaveOrMoveFromTheirMenu)
{
    open();
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose("Atestado de repouso", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return !shownTitles().contains("Atestado de repouso"); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/3").size(), 1u);

    answers().answerNext(DeletionReasonDialog::dialogKey, QVariant(QStringLiteral("Paciente errado")));
    ASSERT_TRUE(choose("Atestado de comparecimento", "Solicitar exclusão"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Solicitação enviada para aprovação."); }));
    const auto requested = service().requestsTo("POST", "/v1/documents/1/deletion-requests");
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested.front().json().toObject().value("reason").toString(), "Paciente errado");
    ASSERT_TRUE(waitUntil([this] {
        return menuLines("Atestado de comparecimento").contains("~Exclusão solicitada, aguardando aprovação");
    }));
}

// "Excluir" of a document or a prescription chosen again while the first deletion is on its way neither asks
// nor sends again.
TEST_F(RecordEntryMenuTest, ADocumentDeletionChosenInAHurryGoesOnce)
{
    const struct
    {
        QString title;
        QString path;
    } cases[] = {
        { "Atestado de repouso", "/v1/documents/3" },
        { "Receita pós-extração", "/v1/patients/1/prescriptions/1" },
    };
    // The prescription was written two hours ago, so it may still be deleted outright.
    devService().store().update(
        "prescriptions", "1", { { "created_at", wallClock().now().addSecs(-2 * 3600).toUTC().toString(Qt::ISODate) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        open();
        pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
            [this, &c] { return choose(c.title, "Excluir"); }, c.path });
    }
}

// A prescription deleted from the history's menu leaves the documents tab's prescriptions too: the history kept
// under its documents panel reads them again, and only then (a reload alone keeps it as it is).
TEST_F(RecordEntryMenuTest, APrescriptionDeletedHereLeavesTheDocumentsTabsList)
{
    int histories = 0;
    DocumentPanelSlots documentSlots;
    documentSlots.documents
        = [](const DocumentKindContext& context, std::function<QWidget*(QWidget*)> history, QWidget* parent) {
              auto* page = new QWidget(parent);
              page->setObjectName(QStringLiteral("kind_") + context.kind);
              auto* column = new QVBoxLayout(page);
              if (history)
                  column->addWidget(history(page));
              return page;
          };
    documentSlots.prescriptions = [&histories](const DocumentKindContext&, QWidget* parent) {
        ++histories;
        auto* list = new QLabel(QStringLiteral("receitas"), parent);
        list->setObjectName(QStringLiteral("prescriptionsHistory"));
        return list;
    };
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::documents]
        = [documentSlots](const MedicalRecordPanelContext& record, QWidget* parent) {
              return createGenerateDocumentsPanel(record, documentSlots, parent);
          };
    devService().store().update(
        "prescriptions", "1", { { "created_at", wallClock().now().addSecs(-2 * 3600).toUTC().toString(Qt::ISODate) } });
    open(QStringLiteral("1"), recordSlots);
    ASSERT_TRUE(screen->showTab(QStringLiteral("Documentos")));
    ASSERT_TRUE(waitUntil([&] { return histories == 1; }));
    QWidget* documents = findNamed<QWidget>(screen, "kind_prescricao");
    ASSERT_NE(documents, nullptr);
    ASSERT_TRUE(screen->showTab(QString::fromUtf8("Histórico")));
    ASSERT_TRUE(waitUntil([this] { return panel->isVisible(); }));
    screen->state()->reload();
    ASSERT_TRUE(waitUntil([this] { return !screen->state()->sources().isLoading(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(histories, 1) << "a reload alone keeps the list";

    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(choose("Receita pós-extração", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return !shownTitles().contains("Receita pós-extração"); }));
    EXPECT_EQ(histories, 2) << "the documents tab's list reads the prescriptions again";
    EXPECT_EQ(findNamed<QWidget>(screen, "kind_prescricao"), documents) << "its documents panel is kept";
}

// "Visualizar" opens a prescription as its PDF and any other entry in the viewer; "Exportar" asks the PDF
// of the entry's own source.
TEST_F(RecordEntryMenuTest, ViewAndExportOpenTheEntry)
{
    open();
    ASSERT_TRUE(choose("Consulta inicial", "Visualizar"));
    ASSERT_TRUE(waitUntil([this] { return panel->openViewer() && panel->openViewer()->isVisible(); }));
    EXPECT_EQ(panel->openViewer()->entry().record.value("title").toString(), "Consulta inicial");
    panel->openViewer()->close();

    ASSERT_TRUE(choose("Receita pós-extração", "Visualizar"));
    EXPECT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/1/prescriptions/1/pdf").empty(); }));
    closeTopLevelsBut(&window());

    ASSERT_TRUE(choose("Retorno", "Exportar (salvar, imprimir ou enviar)"));
    EXPECT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/1/medical-records/2/pdf").empty(); }));
    closeTopLevelsBut(&window());
}

} // namespace
} // namespace oravela::tests
