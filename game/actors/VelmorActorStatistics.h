#pragma once
// The game values of a soldier as its library entry gives them: a placed soldier takes them again
// when its level is loaded, so a change to the library reaches every level that places it.

#include <memory>
#include <string>

class VelmorActor;

class VelmorActorStatistics {
 public:
  // Copies the library entry's game values onto the actor (everything but its place, its state and
  // whether its eyes were measured). Without an entry the actor keeps its values and a line on the
  // serious channel names the category, the name and the actor. Always 0.
  static int CheckActorAgainstLibrary(VelmorActor& actor, const std::string& category,
                                      const std::string& name);
  // Writes the record's values onto the actor.
  static int CopyToActor(VelmorActor& actor, const VelmorActor& record);
  // The record of the library entry (main, user, then the current mod's library), or null when none
  // holds it (a line on the serious channel names the category and the name). A record is a soldier
  // that holds only the values the library gives, and whether its eyes were measured.
  static std::shared_ptr<VelmorActor> LookUpActor(const std::string& category,
                                                  const std::string& name);
  // A new record read from the actor; null for none.
  static std::shared_ptr<VelmorActor> ExtractActor(const VelmorActor* actor);
};
