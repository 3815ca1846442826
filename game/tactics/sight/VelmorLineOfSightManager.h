#pragma once
// Which enemy soldiers each team sees, remembers or has never seen, and the level shown as team 1
// (the player's side) knows it. A soldier is VISIBLE to a team while a member sees it, UNSEEN while
// nobody sees it but somebody saw it before (a grey marker stands where it was last seen), and
// INVISIBLE otherwise. The sight test is a view cone (distance, then bearing) followed by up to
// nine physics rays from the viewer's eye to the target's body.
//
// Sight is computed in full when a level starts; while soldiers move, the changes are predicted
// when the move is planned and replayed as sight events (VelmorLineOfSightEvent.h). The manager
// is a class of type functions over class-wide state; it is never instantiated.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "foundation/xml/XmlText.h"

struct _xmlNode;
class VelmorActor;
class VelmorLOSActorEntry;
class VelmorPathNode;
class VelmorProspectiveActorState;

class VelmorLineOfSightManager {
 public:
  // Degrees either side of the facing, and metres on the ground plane.
  static constexpr float ConeOfViewAngle = 46.0f;
  static constexpr float MaxViewDistance = 30.0f;
  // Teams a saved "LOS.xml" may hold: the game plays with three.
  static constexpr int MaxSavedTeams = 64;

  using ActorPtr = std::shared_ptr<VelmorActor>;
  using EntryPtr = std::shared_ptr<VelmorLOSActorEntry>;
  using TeamTable = std::map<std::string, EntryPtr>;

  VelmorLineOfSightManager() = delete;

  // ---- Team tables ----
  // n teams, each table absent until the first full recomputation.
  static int FinalizeTeamVisibility(int n);
  static int GetNumberOfTeams();
  // The team's table, or null when the team has none.
  static TeamTable* GetTeamTable(int team);
  static EntryPtr GetEntry(int team, const VelmorActor& actor);
  static EntryPtr GetEntry(int team, const std::string& name);

  static int SetCompleteRecalculationPending();
  // Runs a pending full recomputation: 1 when it ran.
  static int CheckForPendingUpdates(int flag);
  static int CalculateAllTeamsLineOfSight(int flag);
  // Nothing in the game calls it; it completes the class's operations.
  static int CalculateLineOfSight(const ActorPtr& viewer, int all, int& changed, int flag);
  // A soldier just enabled: filed against every other soldier, both ways.
  static int InsertActor(const ActorPtr& actor);
  // A soldier died or was disabled: it leaves every table and every soldier's maps.
  static int ActorDies(const ActorPtr& actor);
  static int ProcessDeadActor(const ActorPtr& dead);

  // ---- The sight test ----
  // 1 when soldier a is inside soldier b's view cone.
  static int ActorIsInActorsConeOfView(VelmorActor& a, VelmorActor& b);
  // 1 when soldier b's eye has a clear line to soldier a's body.
  static int ActorCanSeeActor(VelmorActor& a, VelmorActor& b);
  static float GetDistanceFromPointToPoint(float x1, float y1, float z1, float x2, float y2,
                                           float z2);
  // The cone test of a target at `target` (footprint radius `radius`, in tiles) for a viewer at
  // `viewer` facing `direction`; the per-pair lines go to the debug log.
  static int PointIsInCone(const cTV_3DVECTOR& target, int radius, const cTV_3DVECTOR& viewer,
                           int direction);
  // The nine rays from the eye to the box: 1 at the first clear one.
  static int EyeSeesBox(const cTV_3DVECTOR& eye, const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  // One ray through the current physics world: 1 when it hits nothing (also without a world).
  static int RayIsClear(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to);
  // Rays cast since the process started (or the last state reset), and, while `into` is not null,
  // each ray appended to it: the benchmarks time the same rays through the ray query alone.
  static long long RaysCast();
  using Ray = std::pair<cTV_3DVECTOR, cTV_3DVECTOR>;
  static void RecordRaysInto(std::vector<Ray>* into);

  static int CountTeamMembersWhoCanSeeActor(int team, const VelmorActor& actor, int withUnseen);

  // ---- Bookkeeping: each returns 1 when the team's state of the soldier changed ----
  static int AddTeamVisibleActor(int team, const ActorPtr& actor);
  static int SubtractTeamVisibleActor(int team, const ActorPtr& actor);
  static int TeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor);
  static int TeamVisibleActorBecomesInvisible(int team, const ActorPtr& actor);
  static int TeamUnseenActorBecomesVisible(int team, const ActorPtr& actor);
  static int TeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor);
  static int UnseenActorBecomesInvisibleToAllTeamMembers(int team, const ActorPtr& actor);
  static int QueueActorBecomesInvisible(int team, const ActorPtr& actor);

  // ---- Display ----
  static int MakeActorVisible(VelmorActor& actor);
  static int MakeActorInvisible(VelmorActor& actor);
  static int MakeActorUnseen(VelmorActor& actor, const cTV_3DVECTOR& position,
                             const cTV_3DQUATERNION& orientation, VelmorLOSActorEntry& entry);
  static int MakeActorSeen(VelmorActor& actor);
  // Shows the level as the team knows it: in full, or only what changed.
  static int ImplementTeamAI(int team, int full, int showOwn);
  // 1 when the team tables agree with the soldiers' own maps (teams 1 and 2).
  static int CheckTeamVisibilityVersusUnitVisibility();

  // ---- Prediction while a move is planned, and its replay ----
  // Where a mover would be: the tile, facing and stance that key its sight events, and its world
  // position there.
  struct Place {
    std::shared_ptr<VelmorPathNode> Tile;
    int Direction = 0;
    int Stance = 0;
    cTV_3DVECTOR Position;
  };
  static Place CurrentPlace(const VelmorActor& actor);

  // Predicts the sight changes of the mover at the place (others looking at it, then it looking at
  // others), queues them as events and answers how many would interrupt the plan; the votes on the
  // hidden-movement screen set `show` or `hide` to 1. The planner passes team 1.
  static int PretendUpdateActorLineOfSight(const ActorPtr& mover, const Place& place, int team,
                                           int& show, int& hide);
  // Replays the events of the mover at the place (replay 1), or every pending event (replay 0, or
  // no place), and shows team 1's view when something changed; the number of changes.
  static int UpdateActorLineOfSightAt(const ActorPtr& mover, const Place* place, int showOwn,
                                      int replay);
  static int SimulateLineOfSight(const ActorPtr& mover, const Place* place, int& changed,
                                 int replay);
  // The same from the planner's and the action queue's prospective states.
  static Place PlaceOf(const VelmorProspectiveActorState& state);
  static int PretendUpdateActorLineOfSight(const ActorPtr& mover,
                                           const VelmorProspectiveActorState& state, int team,
                                           int& show, int& hide);
  static int UpdateActorLineOfSight(const ActorPtr& mover, const VelmorProspectiveActorState* state,
                                    int showOwn, int replay);
  // Lends the action queue its sight replay and the walk planner its sight prediction (team 1).
  static int InstallQueueHooks();
  // 1 visible, 2 invisible, 3 unseen, from the predicted counts.
  static int GetActorStateForTeam(const VelmorActor& actor, int team);
  static int PreProcessEntries(int team);
  static int PostProcessEntries(int team);

  // Provisional bookkeeping: each ignores the soldier's own team and a missing entry (0).
  static int PretendAddTeamVisibleActor(int team, const ActorPtr& actor);
  static int ReversePretendAddTeamVisibleActor(int team, const ActorPtr& actor);
  static int PretendTeamUnseenActorBecomesVisible(int team, const ActorPtr& actor);
  static int ReversePretendTeamUnseenActorBecomesVisible(int team, const ActorPtr& actor);
  static int PretendTeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor);
  static int ReversePretendTeamUnseenActorBecomesInvisible(int team, const ActorPtr& actor);
  // Nothing in the game calls it; it completes the class's operations.
  static int PretendTeamVisibleActorBecomesInvisible(int team, const ActorPtr& actor);
  static int PretendTeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor);
  static int ReversePretendTeamVisibleActorBecomesUnseen(int team, const ActorPtr& actor);

  // The sight test with the viewer (or, for the Reverse forms, the mover) at a prospective place.
  static int ActorWouldBeInActorsConeOfView(VelmorActor& target, const cTV_3DVECTOR& position,
                                            int direction);
  static int UnseenActorWouldBeInActorsConeOfView(VelmorActor& target, const cTV_3DVECTOR& position,
                                                  int direction);
  static int ActorWouldBeAbleToSeeActor(VelmorActor& target, const cTV_3DVECTOR& position,
                                        const cTV_3DVECTOR& eye);
  static int ActorWouldBeAbleToSeeUnseenActor(VelmorActor& target, const cTV_3DVECTOR& position,
                                              const cTV_3DVECTOR& eye);
  static int ReverseActorWouldBeInActorsConeOfView(VelmorActor& viewer, VelmorActor& mover,
                                                   const cTV_3DVECTOR& position, int direction);
  static int ReverseActorWouldBeAbleToSeeActor(VelmorActor& viewer, VelmorActor& mover,
                                               const cTV_3DVECTOR& position,
                                               const cTV_3DVECTOR& eye);
  static int ReverseUnseenActorWouldBeInActorsConeOfView(VelmorActor& viewer, VelmorActor& mover);
  static int ReverseActorWouldBeAbleToSeeUnseenActor(VelmorActor& viewer, VelmorActor& mover,
                                                     const cTV_3DVECTOR& position,
                                                     const cTV_3DVECTOR& eye);

  // The six predictions for one pair; the Reverse forms have another soldier O looking at M.
  static int PretendUpdateInvisibleActor(const ActorPtr& mover, const ActorPtr& seen,
                                         const Place& place, int& count);
  static int PretendUpdateVisibleActor(const ActorPtr& mover, const ActorPtr& seen,
                                       const Place& place);
  static int PretendUpdateUnseenActor(const ActorPtr& mover, const ActorPtr& seen,
                                      const Place& place, int& count);
  static int ReversePretendUpdateInvisibleActor(const ActorPtr& mover, const ActorPtr& observer,
                                                const Place& place);
  static int ReversePretendUpdateVisibleActor(const ActorPtr& mover, const ActorPtr& observer,
                                              const Place& place);
  static int ReversePretendUpdateUnseenActor(const ActorPtr& mover, const ActorPtr& observer,
                                             const Place& place);
  // 1 when the observer would fire a reaction shot at the mover at the place.
  static int PretendPassiveActorAttacks(const ActorPtr& mover, const ActorPtr& observer,
                                        const Place& place);

  // ---- Saved form ("LOS.xml") ----
  static int SaveAllToNode(velmor::xml::XmlElementText& root);
  // Unknown soldiers and team elements outside the team count are logged and skipped; a team
  // count outside 0..MaxSavedTeams refuses the document (-1, logged) and leaves the tables alone.
  static int LoadAllFromNode(const _xmlNode* root);
  // "LOS.xml" in the folder (ending with "/"): written through a temporary file; read when it
  // exists.
  static int SaveAll(const std::string& folder);
  static int LoadAll(const std::string& folder);
};
