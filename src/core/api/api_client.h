/*
 * Joins thirty endpoint families into one object, so that code holding an ApiClient can call the
 * methods of each area on it. The class adds no requests of its own: it takes the HttpClient and
 * builds the shared base with it. Its constructor can name ApiClientBase, which is not a direct
 * base, only because that is a virtual base, so a new family should inherit it virtually too. A
 * method name declared in two families is ambiguous when called on ApiClient, even with different
 * parameters, so a new method needs a name that no other family uses.
 */
#pragma once

#include "core/api/api_client_base.h"
#include "core/api/endpoints/auth_endpoints.h"
#include "core/api/endpoints/file_endpoints.h"
#include "core/api/endpoints/notification_endpoints.h"
#include "core/api/endpoints/profile_endpoints.h"
#include "core/api/endpoints/dashboard_endpoints.h"
#include "core/api/endpoints/access_member_endpoints.h"
#include "core/api/endpoints/access_profile_endpoints.h"
#include "core/api/endpoints/unit_endpoints.h"
#include "core/api/endpoints/academy_endpoints.h"
#include "core/api/endpoints/public_endpoints.h"
#include "core/api/endpoints/procedure_catalog_endpoints.h"
#include "core/api/endpoints/room_endpoints.h"
#include "core/api/endpoints/insurer_settings_endpoints.h"
#include "core/api/endpoints/print_settings_endpoints.h"
#include "core/api/endpoints/integration_endpoints.h"
#include "core/api/endpoints/ai_settings_endpoints.h"
#include "core/api/endpoints/sidebar_endpoints.h"
#include "core/api/endpoints/patient_endpoints.h"
#include "core/api/endpoints/patient_record_endpoints.h"
#include "core/api/endpoints/patient_file_endpoints.h"
#include "core/api/endpoints/medical_record_endpoints.h"
#include "core/api/endpoints/transcription_endpoints.h"
#include "core/api/endpoints/appointment_endpoints.h"
#include "core/api/endpoints/treatment_plan_endpoints.h"
#include "core/api/endpoints/document_endpoints.h"
#include "core/api/endpoints/signature_endpoints.h"
#include "core/api/endpoints/prescription_endpoints.h"
#include "core/api/endpoints/tiss_endpoints.h"
#include "core/api/endpoints/network_endpoints.h"
#include "core/api/endpoints/agenda_endpoints.h"
#include "core/state/provider.h"

namespace oravela {

// The one client of the service API. Its endpoint methods live in one family per path area
// (core/api/endpoints/); all of them share the frame of ApiClientBase.
class ApiClient final : public AuthEndpoints,
                        public FileEndpoints,
                        public NotificationEndpoints,
                        public ProfileEndpoints,
                        public DashboardEndpoints,
                        public AccessMemberEndpoints,
                        public AccessProfileEndpoints,
                        public UnitEndpoints,
                        public AcademyEndpoints,
                        public PublicEndpoints,
                        public ProcedureCatalogEndpoints,
                        public RoomEndpoints,
                        public InsurerSettingsEndpoints,
                        public PrintSettingsEndpoints,
                        public IntegrationEndpoints,
                        public AiSettingsEndpoints,
                        public SidebarEndpoints,
                        public PatientEndpoints,
                        public PatientRecordEndpoints,
                        public PatientFileEndpoints,
                        public MedicalRecordEndpoints,
                        public TranscriptionEndpoints,
                        public AppointmentEndpoints,
                        public TreatmentPlanEndpoints,
                        public DocumentEndpoints,
                        public SignatureEndpoints,
                        public PrescriptionEndpoints,
                        public TissEndpoints,
                        public NetworkEndpoints,
                        public AgendaEndpoints
{
public:
    explicit ApiClient(HttpClient& http);
    ~ApiClient() override;
};

// Defined once in the .cpp, so all includers share one provider object. Its factory reads
// httpClientProvider from the same scope, which ties the client to that scope's HttpClient; the
// base keeps only a pointer to it, so the HttpClient must outlive the ApiClient and the tasks it
// has handed out. Don't read the provider while another global is being initialised: the order
// between source files is not fixed.
extern const Provider<ApiClient> apiClientProvider;

} // namespace oravela
