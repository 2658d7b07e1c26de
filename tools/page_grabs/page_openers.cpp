/*
 * Picks out the buttons and menu entries of a page that open something, and closes the dialogs and
 * menus then on screen. Labels are reduced to plain words and judged by two Portuguese word lists,
 * where a refused word outweighs an opening one. openerLabels() hands out labels instead of
 * pointers, and shownOpener() turns a label back into a button through the same reduction and
 * visibility test. Apart from the constant word lists, no state is kept between calls.
 */
#include "page_openers.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_shimmer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace oravela::grabs {

namespace {

// Compared case-sensitively with the start of a label, as whole words, so each gender and plural
// needs its own entry: "Novo" does not cover "Novos".
const QStringList& openingWords()
{
    static const QStringList words { QStringLiteral("Novo"), QStringLiteral("Nova"), QStringLiteral("Novos"),
        QStringLiteral("Novas"), QStringLiteral("Adicionar"), QStringLiteral("Criar"), QStringLiteral("Editar"),
        QStringLiteral("Cadastrar"), QStringLiteral("Registrar"), QStringLiteral("Lançar"), QStringLiteral("Emitir"),
        QStringLiteral("Agendar"), QStringLiteral("Configurar"), QStringLiteral("Gerar"), QStringLiteral("Solicitar"),
        QStringLiteral("Convidar"), QStringLiteral("Incluir"), QStringLiteral("Receber"), QStringLiteral("Cobrar"),
        QStringLiteral("Bloquear"), QStringLiteral("Importar"), QStringLiteral("Conectar"), QStringLiteral("Abrir"),
        QStringLiteral("Filtros"), QStringLiteral("Ajustes") };
    return words;
}

// Words of actions that change or end something at once, or hand a file to the system: never clicked.
const QStringList& refusedWords()
{
    static const QStringList words { QStringLiteral("Excluir"), QStringLiteral("Remover"), QStringLiteral("Apagar"),
        QStringLiteral("Sair"), QStringLiteral("Desconectar"), QStringLiteral("Exportar"), QStringLiteral("Baixar"),
        QStringLiteral("Imprimir"), QStringLiteral("Copiar"), QStringLiteral("Atualizar"),
        QStringLiteral("Sincronizar"), QStringLiteral("Limpar"), QStringLiteral("Salvar"), QStringLiteral("Arquivar"),
        QStringLiteral("Cancelar"), QStringLiteral("Desativar"), QStringLiteral("Encerrar"),
        QStringLiteral("Finalizar"), QStringLiteral("Voltar"), QStringLiteral("Enviar") };
    return words;
}

// Drops mnemonic marks, outer spaces and leading symbols, so "+ &Novo cliente" becomes "Novo
// cliente". A label made only of symbols comes out empty.
QString plainLabel(QString text)
{
    text.remove(u'&');
    text = text.trimmed();
    while (!text.isEmpty() && !text.front().isLetterOrNumber())
        text.remove(0, 1);
    return text;
}

// The character after the word must not be a letter: "Novo" matches "Novo" and "Novo cliente", but
// not "Novos".
bool startsWithWord(const QString& text, const QString& word)
{
    return text.startsWith(word) && (text.size() == word.size() || !text.at(word.size()).isLetter());
}

// isVisible() stays true for a button scrolled out of its area; the empty visible region is what
// rules that one out.
bool isShownEnabled(const QAbstractButton* button)
{
    return button->isVisible() && button->isEnabled() && !button->visibleRegion().isEmpty();
}

} // namespace

bool opensSomething(const QString& label)
{
    const QString text = plainLabel(label);
    if (text.isEmpty())
        return false;
    // Refused words count anywhere in the label and in any case, so "Criar e enviar" is turned
    // down although it starts with an opening word.
    const auto has = [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); };
    if (std::any_of(refusedWords().begin(), refusedWords().end(), has))
        return false;
    return std::any_of(openingWords().begin(), openingWords().end(),
        [&text](const QString& word) { return startsWithWord(text, word); });
}

QString buttonLabel(const QAbstractButton* button)
{
    const QString text = plainLabel(button->text());
    // The fallback also serves a text of symbols alone: "+" with the tooltip "Adicionar" gives
    // "Adicionar".
    return text.isEmpty() ? plainLabel(button->toolTip()) : text;
}

QStringList openerLabels(QWidget* root)
{
    // Header actions may be plain widgets that wrap their buttons, so those are searched for
    // buttons inside.
    QList<QAbstractButton*> header;
    for (const PageHeader* pageHeader : root->findChildren<PageHeader*>()) {
        for (QWidget* action : pageHeader->actions()) {
            if (auto* button = qobject_cast<QAbstractButton*>(action))
                header.append(button);
            else if (action)
                header.append(action->findChildren<QAbstractButton*>());
        }
    }
    QStringList labels;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!isShownEnabled(button))
            continue;
        const QString label = buttonLabel(button);
        // A header button needs no opening word, only a label that holds no refused word.
        const bool headerAction = header.contains(button) && !label.isEmpty();
        const bool refused = std::any_of(refusedWords().begin(), refusedWords().end(),
            [&label](const QString& word) { return label.contains(word, Qt::CaseInsensitive); });
        if ((opensSomething(label) || (headerAction && !refused)) && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

// Searches afresh on each call, so the button need not be the one openerLabels() saw. When several
// share a label, the first found is returned.
QAbstractButton* shownOpener(QWidget* root, const QString& label)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (isShownEnabled(button) && buttonLabel(button) == label)
            return button;
    }
    return nullptr;
}

// Unlike page buttons, entries need no opening word: any non-empty text without a refused word
// will do.
QList<QAction*> menuEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() || !action->isEnabled() || !action->isVisible())
            continue;
        const QString text = plainLabel(action->text());
        const bool refused = std::any_of(refusedWords().begin(), refusedWords().end(),
            [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
        if (!text.isEmpty() && !refused)
            entries.append(action);
    }
    return entries;
}

QList<QWidget*> shownPopups(const QWidget* window)
{
    QList<QWidget*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != window && widget->isVisible() && (qobject_cast<QDialog*>(widget) || qobject_cast<QMenu*>(widget)))
            popups.append(widget);
    }
    return popups;
}

void closePopups(const QWidget* window)
{
    // Closing one popup may bring up another, so the list is taken again each round. The limit of
    // five ends the loop even if popups keep appearing.
    for (int round = 0; round < 5; ++round) {
        const QList<QWidget*> popups = shownPopups(window);
        if (popups.isEmpty())
            return;
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            const QPointer<QWidget> popup(*it);
            // Tested before QDialog so that an AppDialog gets forceReject() and not the plain
            // reject().
            if (auto* appDialog = qobject_cast<AppDialog*>(popup.data()))
                appDialog->forceReject();
            else if (auto* dialog = qobject_cast<QDialog*>(popup.data()))
                dialog->reject();
            else if (popup)
                popup->close();
        }
        // Lets pending events run before the next round looks for popups again.
        QApplication::processEvents();
    }
}

bool stillLoading(const QWidget* root)
{
    // isVisible() is false under a hidden parent, so an indicator on a hidden tab does not count
    // as loading.
    const auto shown = [](const QWidget* widget) { return widget->isVisible(); };
    const QList<LoadingState*> spinners = root->findChildren<LoadingState*>();
    const QList<PageShimmer*> skeletons = root->findChildren<PageShimmer*>();
    return std::any_of(spinners.begin(), spinners.end(), shown)
        || std::any_of(skeletons.begin(), skeletons.end(), shown);
}

} // namespace oravela::grabs
