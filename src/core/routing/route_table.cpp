/*
 * Builds the application's route table once and finds the first entry that fits a path.
 * TableBuilder turns chained calls into RouteDefinition entries, giving each the current shell and
 * a copy of the redirects of the parents it is nested in. Call order is matching order, so the
 * place of a line decides which route wins when two patterns fit one path. The redirect helpers
 * become callbacks stored in the entries; matchRoute does not run them, it hands back the entry
 * that carries them.
 */
#include "core/routing/route_table.h"

#include "core/navigation/nav_catalogue.h"

#include <QUrl>

namespace oravela {

namespace {

// Ignores the state, so the query and parameters of the requested address are dropped:
// "/prontuario/7" is sent to plain "/pacientes". The lambda owns its copy of the text, read as
// Latin-1.
RouteRedirect to(const char* location)
{
    return [target = QString::fromLatin1(location)](const RouteState&) -> std::optional<QString> { return target; };
}

// A parent route that sends its own address (with or without the trailing "/") elsewhere and lets its
// children through.
RouteRedirect rootOnly(const char* path, const char* location)
{
    return [own = QString::fromLatin1(path), target = QString::fromLatin1(location)](
               const RouteState& state) -> std::optional<QString> {
        // With own "/planos", both "/planos" and "/planos/" give the target, while "/planos/novo"
        // gives nullopt. A plain to() used as a parent would redirect the children too, because
        // nextRedirect runs parents first.
        const QString& requested = state.location.path();
        if (requested == own || requested == own + u'/')
            return target;
        return std::nullopt;
    };
}

// "/equipe" and "/gestao-acesso": the professionals tab of the settings, passing their own tab on.
std::optional<QString> professionalsSettingsRedirect(const RouteState& state)
{
    QString target = QStringLiteral("/configuracoes?tab=profissionais");
    const std::optional<QString> tab = state.query(QStringLiteral("tab"));
    // An absent or empty tab adds nothing. "/equipe?tab=convites" becomes
    // "/configuracoes?tab=profissionais&access_tab=convites"; the name changes because "tab"
    // already selects the settings tab.
    if (tab && !tab->isEmpty())
        target += QStringLiteral("&access_tab=") + encodeQueryComponent(*tab);
    return target;
}

// "/planos/:id" itself goes to the plans list; only its "editar" child opens.
std::optional<QString> planIdRedirect(const RouteState& state)
{
    // Runs as the own redirect of "/planos/:id" and as a parent of "/planos/:id/editar".
    // "/planos/7/editar" splits into three segments ending in "editar" and passes; "/planos/7" has
    // two and goes to the list.
    const QStringList segments = state.location.path().split(u'/', Qt::SkipEmptyParts);
    if (segments.size() == 3 && segments.last() == u"editar")
        return std::nullopt;
    return QStringLiteral("/planos/lista");
}

// Fits marketingRouteRedirect to the redirect signature. It is handed the path alone, so the query
// plays no part in the decision.
std::optional<QString> marketingRedirect(const RouteState& state)
{
    return marketingRouteRedirect(state.location.path());
}

// Collects routes in call order, with the shell and the parent stack as standing state. A shell
// set by inShell applies to later routes until it is changed, while a parent applies only during
// its `under` call. Moving a call along the chain can therefore change what it means.
class TableBuilder
{
public:
    TableBuilder& page(const char* pattern, const char* screen, const QString& title, const char* library = "")
    {
        return add(pattern, screen, title, library, {});
    }
    TableBuilder& redirect(const char* pattern, RouteRedirect redirect)
    {
        return add(pattern, "", QString(), "", std::move(redirect));
    }
    TableBuilder& keyed(PageKeyKind kind)
    {
        // Alters the route added last, so the call must directly follow that route's page call and
        // needs a non-empty table.
        m_routes.last().pageKey = kind;
        return *this;
    }
    // The routes added inside `children` run `parent` first.
    template <typename Children> TableBuilder& under(RouteRedirect parent, Children children)
    {
        // `under` adds no route for the parent's own address; that takes a separate redirect call.
        // Nested calls stack outermost first: "/planos/:id/editar" gets the rootOnly rule of
        // "/planos", then planIdRedirect.
        m_parents.append(std::move(parent));
        children(*this);
        m_parents.removeLast();
        return *this;
    }
    TableBuilder& inShell(RouteShell shell)
    {
        m_shell = shell;
        return *this;
    }
    // Moves the list out, so it must be the last call on the builder.
    QList<RouteDefinition> take() { return std::move(m_routes); }

private:
    TableBuilder& add(
        const char* pattern, const char* screen, const QString& title, const char* library, RouteRedirect own)
    {
        // The parent list is copied here, so removing a parent later leaves the routes already
        // added unchanged.
        RouteDefinition route { .pattern = QString::fromLatin1(pattern),
            .screen = QString::fromLatin1(screen),
            .title = title,
            .libraryKey = QString::fromLatin1(library),
            .shell = m_shell,
            .pageKey = PageKeyKind::pattern,
            .redirects = m_parents };
        // page passes an empty callback, which must stay out of the list because nextRedirect
        // calls each entry without testing it. A route's own redirect goes last, after its
        // parents'.
        if (own)
            route.redirects.append(std::move(own));
        m_routes.append(std::move(route));
        return *this;
    }

    QList<RouteDefinition> m_routes;
    QList<RouteRedirect> m_parents;
    RouteShell m_shell = RouteShell::none;
};

// Relies on the builder's initial shell, none, so it must run before addShell sets another.
void addOutsideShell(TableBuilder& t)
{
    // The target goes through resolution again, session rules included, so "/super-admin" ends on
    // the "/platform-admin" page only if those rules let it.
    t.redirect("/auth", to("/login"))
        .redirect("/super-admin", to("/platform-admin"))
        .redirect("/prontuario/:patientId", to("/pacientes"));

    // The token key applies to "/autocadastro/:token" alone: another token there means another
    // page, while "/convite/:token" keeps its pattern as the key for any token. "/verificar/:hash"
    // and "/v/:hash" share a screen but have different keys.
    t.page("/login", "LoginScreen", QStringLiteral("Entrar"))
        .page("/cadastro", "SignupScreen", QStringLiteral("Criar conta"))
        .page("/onboarding", "OnboardingScreen", QStringLiteral("Configuração inicial"))
        .page("/aceitar-termos", "LegalAcceptanceScreen", QStringLiteral("Termos de uso"))
        .page("/recuperar-senha", "ForgotPasswordScreen", QStringLiteral("Recuperar senha"))
        .page("/redefinir-senha", "ResetPasswordScreen", QStringLiteral("Redefinir senha"))
        .page("/verificar-email", "VerifyEmailScreen", QStringLiteral("Verificar e-mail"))
        .page("/pesquisa/:token", "PublicSurveyScreen", QStringLiteral("Pesquisa"), "public_survey_lib")
        .page("/convite/:token", "InviteAcceptScreen", QStringLiteral("Convite"))
        .page("/impersonar/:token", "ImpersonateScreen", QStringLiteral("Acesso de suporte"))
        .page("/f/:slug", "PublicMarketingFormScreen", QStringLiteral("Formulário"))
        .page("/autocadastro/:token", "PublicPatientRegistrationScreen", QStringLiteral("Autocadastro"))
        .keyed(PageKeyKind::token)
        .page("/pagar/:id", "PublicPaymentScreen", QStringLiteral("Pagamento"), "public_payment_lib")
        .page("/lp/:slug", "PublicLandingPageScreen", QStringLiteral("Página"), "public_landing_page_lib")
        .page("/assinar", "PublicSignScreen", QStringLiteral("Assinatura de documento"))
        .page("/ponto-kiosk", "TimeClockKioskScreen", QStringLiteral("Ponto"), "time_clock_kiosk_lib")
        .page("/farmacia/dispensar/:token", "PharmacyDispenseScreen", QStringLiteral("Dispensação"),
            "pharmacy_dispense_lib")
        .page("/verificar/:hash", "PublicVerifyScreen", QStringLiteral("Verificação de documento"), "public_verify_lib")
        .page("/v/:hash", "PublicVerifyScreen", QStringLiteral("Verificação de documento"), "public_verify_lib")
        .page("/oauth/vidaas/callback", "VidaasCallbackScreen", QStringLiteral("Certificado em nuvem"))
        .page("/marketing/postiz/callback", "PostizCallbackScreen", QStringLiteral("Redes sociais"))
        .page("/oauth/birdid/callback", "BirdIdCallbackScreen", QStringLiteral("Certificado em nuvem"));

    // The landing page builder is added here, not inside the "/marketing" group, so
    // marketingRedirect does not run for it and it gets no shell.
    t.page("/marketing/landing-pages/:id/builder", "LandingPageBuilderScreen", QStringLiteral("Editor de página"),
         "landing_page_builder_lib")
        .page("/painel-chamada", "CallPanelScreen", QStringLiteral("Painel de chamada"))
        .page("/totem-chegada", "CheckinKioskScreen", QStringLiteral("Totem de chegada"))
        .page("/configuracoes/modelos-impressao/:id/editor", "PrintTemplateBuilderScreen",
            QStringLiteral("Editor de impressão"), "print_template_builder_lib");
}

// Called from the middle of addShell, so it must put the home shell back before returning;
// otherwise "/indicacoes", added next, would land in the CRM shell.
void addCrmShell(TableBuilder& t)
{
    t.inShell(RouteShell::crm);
    t.page("/crm", "CrmLeadsScreen", QStringLiteral("CRM"))
        .page("/crm/funil", "CrmFunnelHub", QStringLiteral("Funil"))
        .page("/crm/funil-paciente", "CrmFunnelHub", QStringLiteral("Funil de pacientes"))
        .page("/crm/dashboard", "CrmDashboardScreen", QStringLiteral("Dashboard do CRM"), "crm_dashboard_lib")
        .page("/crm/meta-leads", "CrmMetaLeadsScreen", QStringLiteral("Meta Leads"), "crm_meta_leads_lib")
        .page("/crm/mensagens", "CrmMessageTemplatesScreen", QStringLiteral("Mensagens"), "crm_message_templates_lib")
        .page("/crm/cadastros", "CrmPatientLeadsScreen", QStringLiteral("Cadastros"));
    // The same rule is needed twice: once as a route for "/atendimento" itself and once as the
    // parent of its children. "/atendimento/respostas-rapidas" passes the parent rule, then its
    // own redirect sends it to "/crm/mensagens".
    t.redirect("/atendimento", rootOnly("/atendimento", "/atendimento/conversas"))
        .under(rootOnly("/atendimento", "/atendimento/conversas"), [](TableBuilder& c) {
            c.page("/atendimento/conversas", "AtendimentoConversasScreen", QStringLiteral("Conversas"))
                .page("/atendimento/metricas", "AtendimentoMetricasScreen", QStringLiteral("Métricas"),
                    "atendimento_metricas_lib")
                .redirect("/atendimento/respostas-rapidas", to("/crm/mensagens"));
        });
    t.inShell(RouteShell::home);
}

// Restores the home shell at the end, as "/estoque/fornecedores" is added right after it.
void addTimeClockShell(TableBuilder& t)
{
    t.inShell(RouteShell::timeClock);
    t.page("/ponto", "TimeClockPunchScreen", QStringLiteral("Ponto"))
        .page(
            "/ponto/relatorio", "TimeClockReportScreen", QStringLiteral("Relatório de ponto"), "time_clock_report_lib")
        .page("/ponto/configuracoes", "TimeClockSettingsScreen", QStringLiteral("Configurações do ponto"),
            "time_clock_settings_lib");
    t.inShell(RouteShell::home);
}

void addPlatformAdminShell(TableBuilder& t)
{
    t.inShell(RouteShell::platformAdmin);
    t.page("/platform-admin", "PlatformAdminScreen", QStringLiteral("Admin da plataforma"), "platform_admin_lib")
        .page("/academia", "AcademyScreen", QStringLiteral("Academia"), "academy_lib")
        .page("/academia/:id", "AcademyTrackScreen", QStringLiteral("Trilha da academia"), "academy_track_lib");
    // marketingRedirect has the first say on each address of this group: "/marketing/formularios"
    // reaches its own redirect to the settings only when that rule answers nothing.
    t.redirect("/marketing", marketingRedirect).under(marketingRedirect, [](TableBuilder& c) {
        c.redirect("/marketing/personalizacao", to("/configuracoes?tab=personalizacao"))
            .redirect("/marketing/formularios", to("/configuracoes?tab=formularios"))
            .page(
                "/marketing/landing-pages", "LandingPagesScreen", QStringLiteral("Landing pages"), "landing_pages_lib")
            .page("/marketing/redes-sociais", "SocialPostsScreen", QStringLiteral("Redes sociais"), "social_posts_lib")
            .page("/marketing/comunicacao-social", "SocialInboxScreen", QStringLiteral("Comunicação social"),
                "social_inbox_lib")
            .page("/marketing/nps", "NpsSurveysScreen", QStringLiteral("Pesquisas NPS"), "nps_surveys_lib")
            .page("/marketing/nps/:id", "NpsResultsScreen", QStringLiteral("Resultados NPS"), "nps_results_lib");
    });
    t.inShell(RouteShell::home);
}

// Adds the home shell's pages with the other shells' groups in between. Among patterns with the
// same number of segments, a literal must come before a parameter: were "/pacientes/:id" first,
// "/pacientes/novo" would open a patient whose id is "novo". Patterns of different lengths never
// compete.
void addShell(TableBuilder& t)
{
    t.inShell(RouteShell::home);
    // The "/" entry matters while the session is being restored, when the session rules give no
    // target. The patient and medical record keys have different prefixes, so going from
    // "/pacientes/7" to "/pacientes/7/prontuario" changes the page although the id is the same.
    t.redirect("/", to("/dashboard"))
        .page("/dashboard", "DashboardScreen", QStringLiteral("Dashboard"))
        .page("/relatorios", "ReportsScreen", QStringLiteral("Relatórios"), "reports_lib")
        .page("/solicitacoes-acesso", "AccessRequestsScreen", QStringLiteral("Solicitações de acesso"))
        .page("/solicitacoes-assinatura", "SignatureRequestsScreen", QStringLiteral("Solicitações de assinatura"),
            "signature_requests_lib")
        .page("/configuracoes", "SettingsScreen", QStringLiteral("Configurações"))
        .page("/configuracoes/equipamentos", "DeviceConnectorsScreen", QStringLiteral("Equipamentos e exames"))
        .redirect("/ia-concierge", to("/configuracoes?tab=ia-concierge"))
        .redirect("/equipe", professionalsSettingsRedirect)
        .redirect("/gestao-acesso", professionalsSettingsRedirect)
        .page("/agenda", "AgendaScreen", QStringLiteral("Agenda"))
        .page("/agenda/lembretes", "AppointmentRemindersScreen", QStringLiteral("Lembretes"))
        .page("/agenda/substituicoes", "TemporaryAssignmentsScreen", QStringLiteral("Substituições"))
        .page("/pacientes", "PatientsScreen", QStringLiteral("Pacientes"))
        .page("/pacientes/novo", "PatientFormScreen", QStringLiteral("Novo paciente"))
        .page("/pacientes/:id", "PatientDetailScreen", QStringLiteral("Paciente"))
        .keyed(PageKeyKind::patient)
        .page("/pacientes/:id/editar", "PatientFormScreen", QStringLiteral("Editar paciente"))
        .page("/pacientes/:id/orcamentos/:budgetId/editar", "BudgetEditScreen", QStringLiteral("Orçamento"))
        .page("/pacientes/:id/prontuario", "MedicalRecordScreen", QStringLiteral("Prontuário"))
        .keyed(PageKeyKind::medicalRecord)
        .page("/meu-perfil", "ProfileScreen", QStringLiteral("Meu Perfil"))
        .page("/perfil/:id", "ProfileScreen", QStringLiteral("Perfil"))
        .page("/roadmap", "RoadmapScreen", QStringLiteral("Roadmap"), "roadmap_lib")
        .page("/tarefas", "TasksScreen", QStringLiteral("Tarefas"))
        .page("/copiloto", "CopilotScreen", QStringLiteral("Copiloto"), "copilot_lib")
        .page("/sorvena", "SorvenaScreen", QStringLiteral("Sorvena"), "sorvena_lib");
    // "/documentos/novo" stands before "/documentos/:id" so that "novo" is not taken for an id.
    t.redirect("/documentos", rootOnly("/documentos", "/configuracoes?tab=documentos"))
        .under(rootOnly("/documentos", "/configuracoes?tab=documentos"), [](TableBuilder& c) {
            c.page("/documentos/novo", "DocumentFormScreen", QStringLiteral("Novo documento"))
                .page("/documentos/:id", "DocumentFormScreen", QStringLiteral("Documento"));
        });
    // "/planos/lista" must precede "/planos/:id": otherwise planIdRedirect would send it to
    // itself, and resolveLocation would end on the error page because the address was already
    // visited. With the uri key, "/planos/7/editar" and "/planos/8/editar" are separate pages, so
    // one plan's form is not kept for another.
    t.redirect("/planos", rootOnly("/planos", "/configuracoes?tab=planos-modelos"))
        .under(rootOnly("/planos", "/configuracoes?tab=planos-modelos"), [](TableBuilder& c) {
            c.page("/planos/lista", "TreatmentPlansScreen", QStringLiteral("Planos de tratamento"))
                .page("/planos/novo", "TreatmentPlanFormScreen", QStringLiteral("Novo plano"))
                .keyed(PageKeyKind::uri)
                .redirect("/planos/:id", planIdRedirect)
                .under(planIdRedirect, [](TableBuilder& g) {
                    g.page("/planos/:id/editar", "TreatmentPlanFormScreen", QStringLiteral("Plano de tratamento"))
                        .keyed(PageKeyKind::uri);
                });
        });
    addCrmShell(t);
    t.page("/indicacoes", "ReferralScreen", QStringLiteral("Indicações"), "referral_lib")
        .page("/estoque", "StockScreen", QStringLiteral("Estoque"), "stock_lib");
    addTimeClockShell(t);
    t.page("/estoque/fornecedores", "SuppliersScreen", QStringLiteral("Fornecedores"))
        .page("/financeiro", "FinancialScreen", QStringLiteral("Financeiro"))
        .page("/recebimentos", "ReceiptsScreen", QStringLiteral("Recebimentos"))
        .page("/contestacoes", "ChargebacksScreen", QStringLiteral("Contestações"), "chargebacks_lib")
        .page("/automacoes", "AutomationsScreen", QStringLiteral("Automações"), "automations_lib")
        .page("/whatsapp", "WhatsAppChatScreen", QStringLiteral("WhatsApp"));
    addPlatformAdminShell(t);
    // Here too "novo" comes before ":id".
    t.page("/fiscal", "FiscalScreen", QStringLiteral("Fiscal"), "fiscal_lib")
        .page("/assinaturas", "DigitalSignaturesScreen", QStringLiteral("Assinaturas digitais"))
        .page("/assinaturas/novo", "DigitalSignatureFormScreen", QStringLiteral("Nova assinatura"))
        .page("/assinaturas/:id", "DigitalSignatureFormScreen", QStringLiteral("Assinatura digital"));
}

QList<RouteDefinition> buildTable()
{
    TableBuilder builder;
    addOutsideShell(builder);
    addShell(builder);
    return builder.take();
}

// Answers an empty hash, not nullopt, when a pattern without parameters fits. Empty parts are
// skipped, so "/pacientes/" fits "/pacientes".
std::optional<QHash<QString, QString>> matchPattern(const QString& pattern, const QString& path)
{
    const QStringList want = pattern.split(u'/', Qt::SkipEmptyParts);
    const QStringList have = path.split(u'/', Qt::SkipEmptyParts);
    // "/" splits into no segments on both sides and fits. An empty path or "//" also splits into
    // none, and the second test refuses it.
    if (want.size() != have.size() || (have.isEmpty() && path != u"/"))
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < want.size(); ++i) {
        // Decoding comes after the split, so an encoded slash stays within its segment: "a%2Fb"
        // gives the single value "a/b". Literal segments are compared without decoding.
        if (want[i].startsWith(u':'))
            params.insert(want[i].mid(1), QUrl::fromPercentEncoding(have[i].toUtf8()));
        else if (want[i] != have[i])
            return std::nullopt;
    }
    return params;
}

} // namespace

const QList<RouteDefinition>& appRouteTable()
{
    // Built on the first call and unchanged afterwards, so route pointers into it stay valid while
    // the program runs.
    static const QList<RouteDefinition> table = buildTable();
    return table;
}

std::optional<RouteMatch> matchRoute(const QList<RouteDefinition>& table, const QString& path)
{
    for (const RouteDefinition& route : table) {
        // The match points into `table`, so a caller's list must stay alive and unmodified while
        // the match is in use.
        if (auto params = matchPattern(route.pattern, path))
            return RouteMatch { &route, std::move(*params) };
    }
    return std::nullopt;
}

} // namespace oravela
