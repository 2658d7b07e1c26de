#include "api_areas.h"

#include "core/api/academy/academy_api.h"
#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/agenda/agenda_api.h"
#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/api/auth/auth_api.h"
#include "core/api/automation/automation_api.h"
#include "core/api/concierge/concierge_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/dashboard/dashboard_api.h"
#include "core/api/document/document_api.h"
#include "core/api/file/file_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/fiscal/fiscal_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/marketing/marketing_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/network/network_api.h"
#include "core/api/notification/notification_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/patient_file/medical_certificate_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/payment_account/payment_account_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/public/public_api.h"
#include "core/api/room/room_api.h"
#include "core/api/sidebar/sidebar_api.h"
#include "core/api/signature/signature_api.h"
#include "core/api/social_marketing/social_marketing_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/api/task/task_api.h"
#include "core/api/team_chat/team_chat_api.h"
#include "core/api/time_clock/time_clock_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/api/transcription/transcription_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/unit/unit_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/state/provider_scope.h"

namespace oravela::tests {

ApiAreas::ApiAreas(ProviderScope& scope)
    : m_scope(scope)
{
}

AcademyApi& ApiAreas::academy() const { return m_scope.read(academyApiProvider); }

AccessMemberApi& ApiAreas::accessMembers() const { return m_scope.read(accessMemberApiProvider); }

AccessProfileApi& ApiAreas::accessProfiles() const { return m_scope.read(accessProfileApiProvider); }

AgendaApi& ApiAreas::agenda() const { return m_scope.read(agendaApiProvider); }

AiSettingsApi& ApiAreas::aiSettings() const { return m_scope.read(aiSettingsApiProvider); }

AppointmentApi& ApiAreas::appointments() const { return m_scope.read(appointmentApiProvider); }

AuthApi& ApiAreas::auth() const { return m_scope.read(authApiProvider); }

DashboardApi& ApiAreas::dashboard() const { return m_scope.read(dashboardApiProvider); }

DocumentApi& ApiAreas::documents() const { return m_scope.read(documentApiProvider); }

FileApi& ApiAreas::files() const { return m_scope.read(fileApiProvider); }

InsurerSettingsApi& ApiAreas::insurerSettings() const { return m_scope.read(insurerSettingsApiProvider); }

IntegrationApi& ApiAreas::integrations() const { return m_scope.read(integrationApiProvider); }

MedicalRecordApi& ApiAreas::medicalRecords() const { return m_scope.read(medicalRecordApiProvider); }

NetworkApi& ApiAreas::network() const { return m_scope.read(networkApiProvider); }

NotificationApi& ApiAreas::notifications() const { return m_scope.read(notificationApiProvider); }

PatientApi& ApiAreas::patients() const { return m_scope.read(patientApiProvider); }

PatientBudgetApi& ApiAreas::patientBudgets() const { return m_scope.read(patientBudgetApiProvider); }
PatientContractApi& ApiAreas::patientContracts() const { return m_scope.read(patientContractApiProvider); }
PatientExamApi& ApiAreas::patientExams() const { return m_scope.read(patientExamApiProvider); }
MedicalCertificateApi& ApiAreas::medicalCertificates() const { return m_scope.read(medicalCertificateApiProvider); }
ClinicalPhotoApi& ApiAreas::clinicalPhotos() const { return m_scope.read(clinicalPhotoApiProvider); }

PatientRecordApi& ApiAreas::patientRecords() const { return m_scope.read(patientRecordApiProvider); }

PrescriptionApi& ApiAreas::prescriptions() const { return m_scope.read(prescriptionApiProvider); }

PrintSettingsApi& ApiAreas::printSettings() const { return m_scope.read(printSettingsApiProvider); }

ProcedureCatalogApi& ApiAreas::procedureCatalog() const { return m_scope.read(procedureCatalogApiProvider); }

ProfileApi& ApiAreas::profile() const { return m_scope.read(profileApiProvider); }

PublicApi& ApiAreas::publicPages() const { return m_scope.read(publicApiProvider); }

RoomApi& ApiAreas::rooms() const { return m_scope.read(roomApiProvider); }

SidebarApi& ApiAreas::sidebar() const { return m_scope.read(sidebarApiProvider); }

SignatureApi& ApiAreas::signatures() const { return m_scope.read(signatureApiProvider); }

TissApi& ApiAreas::tiss() const { return m_scope.read(tissApiProvider); }

TranscriptionApi& ApiAreas::transcriptions() const { return m_scope.read(transcriptionApiProvider); }

TreatmentPlanApi& ApiAreas::treatmentPlans() const { return m_scope.read(treatmentPlanApiProvider); }

UnitApi& ApiAreas::units() const { return m_scope.read(unitApiProvider); }

FinancialApi& ApiAreas::financial() const { return m_scope.read(financialApiProvider); }

FinancialRegisterApi& ApiAreas::financialRegisters() const { return m_scope.read(financialRegisterApiProvider); }

FinancialReportApi& ApiAreas::financialReports() const { return m_scope.read(financialReportApiProvider); }

FiscalApi& ApiAreas::fiscal() const { return m_scope.read(fiscalApiProvider); }

PatientChargeApi& ApiAreas::patientCharges() const { return m_scope.read(patientChargeApiProvider); }

PatientPaymentSettingsApi& ApiAreas::patientPaymentSettings() const
{
    return m_scope.read(patientPaymentSettingsApiProvider);
}

PaymentAccountApi& ApiAreas::paymentAccount() const { return m_scope.read(paymentAccountApiProvider); }

StockApi& ApiAreas::stock() const { return m_scope.read(stockApiProvider); }

StockAssistantApi& ApiAreas::stockAssistant() const { return m_scope.read(stockAssistantApiProvider); }

StockRegisterApi& ApiAreas::stockRegisters() const { return m_scope.read(stockRegisterApiProvider); }

SupplierApi& ApiAreas::suppliers() const { return m_scope.read(supplierApiProvider); }

TimeClockApi& ApiAreas::timeClock() const { return m_scope.read(timeClockApiProvider); }

AutomationApi& ApiAreas::automations() const { return m_scope.read(automationApiProvider); }

ConciergeApi& ApiAreas::concierge() const { return m_scope.read(conciergeApiProvider); }

CrmApi& ApiAreas::crm() const { return m_scope.read(crmApiProvider); }

CrmFunnelApi& ApiAreas::crmFunnels() const { return m_scope.read(crmFunnelApiProvider); }

InboxApi& ApiAreas::inbox() const { return m_scope.read(inboxApiProvider); }

MarketingApi& ApiAreas::marketing() const { return m_scope.read(marketingApiProvider); }

SocialMarketingApi& ApiAreas::socialMarketing() const { return m_scope.read(socialMarketingApiProvider); }

TaskApi& ApiAreas::tasks() const { return m_scope.read(taskApiProvider); }

TeamChatApi& ApiAreas::teamChat() const { return m_scope.read(teamChatApiProvider); }

WhatsAppApi& ApiAreas::whatsApp() const { return m_scope.read(whatsAppApiProvider); }

} // namespace oravela::tests
