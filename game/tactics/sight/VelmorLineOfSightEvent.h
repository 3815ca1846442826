#pragma once
// A predicted change of what one soldier sees of another, made while a move is planned and run
// when the mover reaches the tile, facing and stance that cause it (or when the action queue ends).
// Until it runs, the team tables carry its change as a provisional ("pretend") count, so that later
// predictions of the same plan build on it; running or dropping it takes that count back.

#include <list>
#include <memory>

class VelmorActor;
class VelmorLOSActorEntry;
class VelmorPathNode;

class VelmorLineOfSightEvent : public std::enable_shared_from_this<VelmorLineOfSightEvent> {
 public:
  static constexpr int STATE_VISIBLE = 1;
  static constexpr int STATE_INVISIBLE = 2;
  static constexpr int STATE_UNSEEN = 3;

  static constexpr int VELMORLOSEVENTTYPE_VBI = 1;
  static constexpr int VELMORLOSEVENTTYPE_VBU = 2;
  static constexpr int VELMORLOSEVENTTYPE_UBV = 3;
  static constexpr int VELMORLOSEVENTTYPE_UBI = 4;
  static constexpr int VELMORLOSEVENTTYPE_IBV = 5;
  // Declared for completeness; no event of this type exists.
  static constexpr int VELMORLOSEVENTTYPE_IBU = 6;

  using List = std::list<std::shared_ptr<VelmorLineOfSightEvent>>;

  VelmorLineOfSightEvent() = default;
  VelmorLineOfSightEvent(const VelmorLineOfSightEvent&) = delete;
  VelmorLineOfSightEvent& operator=(const VelmorLineOfSightEvent&) = delete;
  virtual ~VelmorLineOfSightEvent() = default;

  // Its place in the global list while queued.
  List::iterator Link;
  bool Linked = false;
  std::shared_ptr<VelmorActor> SeenActor;
  std::shared_ptr<VelmorActor> SeeingActor;
  std::shared_ptr<VelmorPathNode> PathNode;
  int Direction = 0;
  int Stance = 0;

  // Appends the event to the global list, or drops it (taking back its provisional counts) when
  // the last pending event of the same pair already ends in the same state.
  virtual int EnQueue();
  virtual int MarkInActorsMap();
  virtual int IsCompatible(const VelmorPathNode* node, int direction, int stance) const;
  virtual int IsACloneOf(const VelmorLineOfSightEvent& other) const;
  virtual int Matches(const VelmorLineOfSightEvent& other) const;
  virtual int GetEventType() const = 0;
  virtual int GetEventEndState() const { return GetState(); }
  // Takes the event out of the list and applies it to the tables; 1 when the team's state of the
  // seen soldier changed.
  virtual int Run();
  virtual int GetState() const = 0;
  virtual int RemovePretendUpdates() = 0;
  // The seeing soldier's team's entry of the seen soldier, or null.
  virtual std::shared_ptr<VelmorLOSActorEntry> GetLOSEntry() const;

  // Leaves the global list (nothing when not queued).
  void Unlink();
};

class VelmorVisibleActorBecomesInvisibleEvent : public VelmorLineOfSightEvent {
 public:
  int GetEventType() const override { return VELMORLOSEVENTTYPE_VBI; }
  int GetState() const override { return STATE_INVISIBLE; }
  int Run() override;
  int RemovePretendUpdates() override;
};

class VelmorVisibleActorBecomesUnseenEvent : public VelmorLineOfSightEvent {
 public:
  int GetEventType() const override { return VELMORLOSEVENTTYPE_VBU; }
  int GetState() const override { return STATE_UNSEEN; }
  int Run() override;
  int RemovePretendUpdates() override;
};

class VelmorUnseenActorBecomesVisibleEvent : public VelmorLineOfSightEvent {
 public:
  int GetEventType() const override { return VELMORLOSEVENTTYPE_UBV; }
  int GetState() const override { return STATE_VISIBLE; }
  int Run() override;
  int RemovePretendUpdates() override;
};

class VelmorUnseenActorBecomesInvisibleEvent : public VelmorLineOfSightEvent {
 public:
  int GetEventType() const override { return VELMORLOSEVENTTYPE_UBI; }
  int GetState() const override { return STATE_INVISIBLE; }
  int Run() override;
  int RemovePretendUpdates() override;
};

class VelmorInvisibleActorBecomesVisibleEvent : public VelmorLineOfSightEvent {
 public:
  int GetEventType() const override { return VELMORLOSEVENTTYPE_IBV; }
  int GetState() const override { return STATE_VISIBLE; }
  int Run() override;
  int RemovePretendUpdates() override;
};

// The global list of pending events, oldest first, and the pair states predictions start from.
// Type functions only.
class VelmorLineOfSightEventManager {
 public:
  static constexpr int STATE_VISIBLE = 1;
  static constexpr int STATE_INVISIBLE = 2;
  static constexpr int STATE_UNSEEN = 3;

  using ActorPtr = std::shared_ptr<VelmorActor>;

  VelmorLineOfSightEventManager() = delete;

  static VelmorLineOfSightEvent::List& Events();

  // The state the pair will be in: the end state of the seeing soldier's pending event for the
  // seen one, else the state of the map the seen soldier was found in.
  static int GetVisibleActorState(const VelmorActor& seen, const VelmorActor& seeing);
  static int GetInvisibleActorState(const VelmorActor& seen, const VelmorActor& seeing);
  static int GetUnseenActorState(const VelmorActor& seen, const VelmorActor& seeing);

  static int InvisibleActorBecomesVisible(const ActorPtr& seeing, const ActorPtr& seen,
                                          const std::shared_ptr<VelmorPathNode>& tile,
                                          int direction, int stance);
  static int VisibleActorBecomesUnseen(const ActorPtr& seeing, const ActorPtr& seen,
                                       const std::shared_ptr<VelmorPathNode>& tile, int direction,
                                       int stance);
  // Nothing in the game calls it; it completes the class's operations.
  static int VisibleActorBecomesInvisible(const ActorPtr& seeing, const ActorPtr& seen,
                                          const std::shared_ptr<VelmorPathNode>& tile,
                                          int direction, int stance);
  static int UnseenActorBecomesVisible(const ActorPtr& seeing, const ActorPtr& seen,
                                       const std::shared_ptr<VelmorPathNode>& tile, int direction,
                                       int stance);
  static int UnseenActorBecomesInvisible(const ActorPtr& seeing, const ActorPtr& seen,
                                         const std::shared_ptr<VelmorPathNode>& tile, int direction,
                                         int stance);

  // Runs, in list order, the events keyed by the tile, direction and stance, or every event when
  // `all` is 1; the sum of their results.
  static int ProcessAll(const VelmorPathNode* tile, int direction, int stance, int all);
};
