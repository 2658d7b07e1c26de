/*
 * Ranks a fixed list of how-to entries against a typed query and filters it by what the user may
 * reach. The catalogue is built once and shared; searching and suggesting both walk it in order
 * and drop entries that fail the visibility check. A search then scores the folded keywords of
 * what is left, sorts by score and copies out a few winners, while suggestions take the first
 * visible entries unscored. Catalogue order therefore decides the suggestions as well as ties
 * between equal scores.
 */
#include "features/home/models/task_shortcuts.h"

#include "core/utils/search_fold.h"

#include <algorithm>

namespace oravela {

namespace {

// Builds an entry tied to a sidebar path. An empty requiredRoute means no path is needed, as for
// logging out. The route to open may carry a query string, but requiredRoute must be the bare
// path, because it is looked up whole in the user's set: "/financeiro?relatorio=contas" goes with
// "/financeiro".
TaskShortcut shortcutNeedingRoute(
    QString label, QString hint, QString route, QStringList keywords, QString requiredRoute, bool adminOnly = false)
{
    // The values fill TaskShortcut by position, so they must follow its field order. Most fields
    // are QString, and two of them swapped would still compile. The empty braces leave
    // requiredSettingsTab unset.
    return { std::move(label), std::move(hint), std::move(route), std::move(keywords), std::move(requiredRoute), {},
        adminOnly };
}

// Builds an entry tied to a settings tab instead of a path: requiredRoute stays empty, so access
// to the tab alone decides. The tab is the bare slug, "documentos" for the route
// "/configuracoes?tab=documentos".
TaskShortcut shortcutNeedingTab(QString label, QString hint, QString route, QStringList keywords, QString tab)
{
    return { std::move(label), std::move(hint), std::move(route), std::move(keywords), {}, std::move(tab), false };
}

// 4: the query is the keyword; 3: the query holds it; 2: the keyword begins with the query.
int shortcutKeywordScore(const QString& keyword, const QString& query)
{
    // Only the keyword is folded here; the caller passes a query that is already folded, and the
    // two compare correctly only when both went through the same fold.
    const QString folded = foldSearchText(keyword);
    if (folded == query)
        return 4;
    // A plain substring test that ignores word borders: "fechar caixa hoje" holds "caixa" and
    // scores 3. A keyword must not fold to nothing, since every string contains the empty one and
    // the entry would then match any query.
    if (query.contains(folded))
        return 3;
    // The weakest match serves a word still being typed: "cai" scores 2 against "caixa". A query
    // found only in the middle of a keyword scores 0.
    return folded.startsWith(query) ? 2 : 0;
}

} // namespace

// The list is built on the first call and lives until the program ends, so references and pointers
// to its entries stay valid between calls.
const QList<TaskShortcut>& taskShortcutCatalogue()
{
    // Order matters here: for a user who may see everything, the suggestions are the first six
    // entries, from "Dar baixa em pagamento" to "Cadastrar funcionário ou dar acesso". An entry
    // inserted above them pushes one out. Search looks at the keywords alone, never at label or
    // hint, so a word that should find an entry has to be among its keywords.
    static const QList<TaskShortcut> catalogue {
        shortcutNeedingRoute(QStringLiteral("Dar baixa em pagamento"),
            QStringLiteral("Financeiro › Receitas pendentes"), QStringLiteral("/financeiro?status=pending&type=income"),
            { "baixa", "dar baixa", "receber", "pendente", "pagamento" }, QStringLiteral("/financeiro")),
        shortcutNeedingRoute(QStringLiteral("Ver a gravação e o resumo da consulta"),
            QStringLiteral("Pacientes › abra o paciente › aba Gravações"), QStringLiteral("/pacientes"),
            { "gravacao", "gravacoes", "gravar", "resumo da consulta", "resumo da gravacao", "transcricao",
                "resumo por ia" },
            QStringLiteral("/pacientes")),
        shortcutNeedingRoute(QStringLiteral("Fechamento de caixa"), QStringLiteral("Financeiro › Receitas › Relatório"),
            QStringLiteral("/financeiro?relatorio=vendas"), { "caixa", "fechamento", "fechar o dia" },
            QStringLiteral("/financeiro")),
        shortcutNeedingTab(QStringLiteral("Criar modelo de triagem ou evolução"),
            QStringLiteral("Configurações › Modelos"), QStringLiteral("/configuracoes?tab=documentos"),
            { "modelo", "modelos", "modelo de triagem", "triagem", "modelo de evolucao", "modelo de atestado",
                "modelo de documento", "template", "salvar como modelo" },
            QStringLiteral("documentos")),
        shortcutNeedingRoute(QStringLiteral("Emitir atestado e pedir assinatura"),
            QStringLiteral("Pacientes › abra o paciente › Documentos › Atestado"), QStringLiteral("/pacientes"),
            { "atestado", "pedir atestado", "emitir atestado", "assinatura do medico", "assinar atestado",
                "solicitar assinatura", "medico assinar" },
            QStringLiteral("/pacientes")),
        shortcutNeedingTab(QStringLiteral("Cadastrar funcionário ou dar acesso"),
            QStringLiteral("Configurações › Profissionais › Membros"),
            QStringLiteral("/configuracoes?tab=profissionais"),
            { "funcionario", "funcionário", "colaborador", "membro", "usuario", "usuário", "secretaria", "secretária",
                "recepcionista", "acesso", "login" },
            QStringLiteral("profissionais")),
        shortcutNeedingRoute(QStringLiteral("Usar um modelo de plano de tratamento"),
            QStringLiteral("Pacientes › abra o paciente › Tratamento › Criar novo Plano › Usar um modelo"),
            QStringLiteral("/pacientes"),
            { "modelo de plano", "plano modelo", "usar modelo", "modelo de acompanhamento", "modelo de tratamento",
                "plano pronto", "plano padrao" },
            QStringLiteral("/pacientes")),
        shortcutNeedingRoute(QStringLiteral("Emitir nota fiscal"), QStringLiteral("Fiscal (menu, grupo Financeiro)"),
            QStringLiteral("/fiscal"),
            { "nota fiscal", "notas fiscais", "nfse", "nfs-e", "emitir nota", "emissao de nota", "fiscal" },
            QStringLiteral("/fiscal")),
        shortcutNeedingRoute(QStringLiteral("Ligar a Secretária IA no WhatsApp"),
            QStringLiteral("Automações › chave da Secretária IA"), QStringLiteral("/automacoes"),
            { "secretaria ia", "ia no whatsapp", "ia whatsapp", "secretaria virtual", "atendimento automatico",
                "concierge" },
            QStringLiteral("/automacoes")),
        shortcutNeedingRoute(QStringLiteral("Confirmação e lembrete de consulta"),
            QStringLiteral("Agenda › Configurar › Mensagens"), QStringLiteral("/agenda"),
            { "confirmacao", "confirmar", "lembrete", "lembretes", "mensagem automatica" }, QStringLiteral("/agenda")),
        shortcutNeedingRoute(QStringLiteral("Mensagem de aniversário"),
            QStringLiteral("Pacientes › engrenagem do topo › Aniversário"), QStringLiteral("/pacientes"),
            { "aniversario", "aniversariante", "parabens", "mensagem de aniversario" }, QStringLiteral("/pacientes")),
        shortcutNeedingRoute(QStringLiteral("Curva de crescimento da criança"),
            QStringLiteral("Buscar › nome da criança › ficha › aba Saúde › Curva"), QStringLiteral("/pacientes"),
            { "curva de crescimento", "curva", "crescimento", "percentil", "perimetro cefalico" },
            QStringLiteral("/pacientes")),
        shortcutNeedingTab(QStringLiteral("Formulário de pré-consulta e anamnese"),
            QStringLiteral("Configurações › Formulários"), QStringLiteral("/configuracoes?tab=formularios"),
            { "pre-consulta", "pre consulta", "preconsulta", "anamnese", "ficha de anamnese",
                "formulario de pre-consulta", "formulario de anamnese" },
            QStringLiteral("formularios")),
        shortcutNeedingRoute(QStringLiteral("CRM, RQE e assinatura do médico"), QStringLiteral("Meu Perfil"),
            QStringLiteral("/meu-perfil"),
            { "crm do medico", "rqe", "certificado digital", "assinatura digital", "meu crm", "dados do medico" }, {}),
        shortcutNeedingRoute(QStringLiteral("Juntar cadastros do mesmo paciente"),
            QStringLiteral("Pacientes › ⋯ da linha › Juntar com outro cadastro"), QStringLiteral("/pacientes"),
            { "juntar", "duplicado", "duplicidade", "cadastro repetido", "cadastros repetidos" },
            QStringLiteral("/pacientes"), true),
        shortcutNeedingRoute(QStringLiteral("Cadastrar maquininha de cartão"),
            QStringLiteral("Financeiro › Configurações › Maquininhas"),
            QStringLiteral("/financeiro?relatorio=maquininhas"),
            { "maquininha", "maquina de cartao", "máquina de cartão" }, QStringLiteral("/financeiro")),
        shortcutNeedingRoute(QStringLiteral("Cadastrar conta do banco"),
            QStringLiteral("Financeiro › Configurações › Contas"), QStringLiteral("/financeiro?relatorio=contas"),
            { "conta bancaria", "conta bancária", "banco", "conta do banco" }, QStringLiteral("/financeiro")),
        shortcutNeedingRoute(QStringLiteral("Editar cadastro do paciente"),
            QStringLiteral("Pacientes › abra o paciente › Editar"), QStringLiteral("/pacientes"),
            { "editar cadastro", "alterar cadastro", "cadastro do paciente", "editar paciente" },
            QStringLiteral("/pacientes")),
        shortcutNeedingRoute(QStringLiteral("Link de cadastro para o paciente preencher"),
            QStringLiteral("Pacientes › QR de autocadastro"), QStringLiteral("/pacientes?link=cadastro"),
            { "link de cadastro", "autocadastro", "formulario de cadastro", "formulário de cadastro",
                "ficha de cadastro", "qr", "paciente preencher", "paciente se cadastrar" },
            QStringLiteral("/pacientes")),
        shortcutNeedingRoute(QStringLiteral("Sair do sistema"),
            QStringLiteral("Pé do menu lateral › ícone da porta com seta (Sair)"), QStringLiteral("/dashboard"),
            { "sair", "sair do sistema", "logout", "deslogar", "trocar de usuario", "encerrar sessao" }, {}),
        shortcutNeedingRoute(QStringLiteral("Baixar o aplicativo no celular"),
            QStringLiteral("Pé do menu lateral › ícone do celular (iPhone) ou do Android"),
            QStringLiteral("/dashboard"),
            { "baixar o app", "baixar app", "aplicativo", "instalar app", "app no celular", "instalar no celular",
                "celular", "iphone", "android" },
            {}),
    };
    return catalogue;
}

// Every requirement that is set must hold, and an empty one is skipped. An entry with no path, no
// tab and no admin flag is visible to everyone, even with empty access sets.
bool taskShortcutVisible(const TaskShortcut& shortcut, const TaskShortcutAccess& access)
{
    if (!shortcut.requiredRoute.isEmpty() && !access.routes.contains(shortcut.requiredRoute))
        return false;
    if (!shortcut.requiredSettingsTab.isEmpty() && !access.tabs.contains(shortcut.requiredSettingsTab))
        return false;
    // The admin flag comes on top of the path: joining duplicate records needs both "/pacientes"
    // and the administrative role.
    return !shortcut.adminOnly || access.isAdmin;
}

QList<TaskShortcut> taskShortcutsFor(const QString& query, const TaskShortcutAccess& access)
{
    // Trimmed before the length test, so that spaces around two letters do not make them long
    // enough.
    const QString folded = foldSearchText(query.trimmed());
    // The length is that of the folded text. The two-letter keyword "qr" thus never matches alone,
    // only inside a longer query such as "ver qr".
    if (folded.size() < 3)
        return {};
    // Holds pointers into the static catalogue, so sorting moves small pairs and only the entries
    // that are returned get copied.
    QList<std::pair<int, const TaskShortcut*>> scored;
    for (const TaskShortcut& shortcut : taskShortcutCatalogue()) {
        if (!taskShortcutVisible(shortcut, access))
            continue;
        // An entry counts once, with its best keyword, however many of its keywords match; 0 means
        // none did and leaves it out.
        int best = 0;
        for (const QString& keyword : shortcut.keywords)
            best = std::max(best, shortcutKeywordScore(keyword, folded));
        if (best > 0)
            scored.append({ best, &shortcut });
    }
    // The sort must be stable: entries with equal scores keep their catalogue order, and so the
    // same query lists them the same way each time.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<TaskShortcut> taken;
    // Counts the score-2 entries met so far. For "con", a user with full access has three of them,
    // through "concierge", "confirmacao" and "conta bancaria": the counter reads 0, 1 and 2 as
    // they come up, so the third is skipped. Higher scores never touch the counter.
    int prefixMatches = 0;
    for (const auto& [score, shortcut] : scored) {
        // Stronger matches come first in the sorted list, so they may fill all five places and
        // leave none for prefix matches.
        if (taken.size() == 5)
            break;
        // Prefix matches are weak: only the first two of them make it.
        if (score == 2 && prefixMatches++ >= 2)
            continue;
        taken.append(*shortcut);
    }
    return taken;
}

// Hidden entries take up no place: the walk goes on past them until six visible ones are found,
// and returns fewer when the catalogue runs out first.
QList<TaskShortcut> taskSuggestions(const TaskShortcutAccess& access)
{
    QList<TaskShortcut> suggestions;
    for (const TaskShortcut& shortcut : taskShortcutCatalogue()) {
        if (suggestions.size() == 6)
            break;
        if (taskShortcutVisible(shortcut, access))
            suggestions.append(shortcut);
    }
    return suggestions;
}

} // namespace oravela
