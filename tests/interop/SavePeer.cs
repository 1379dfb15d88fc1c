// The .NET side of the save-file interoperability tests. It declares the player's save record exactly as the
// game lays it out and lets the tests read and write "product.sav" with the real BinaryFormatter:
//   dump FILE                     print every member of the record in FILE
//   write FILE [--omit a,b]       read "member=value" lines from stdin onto a new record and save it to FILE;
//                                 --omit leaves the named members out of the file altogether (older records)
//   rewrite IN OUT                read IN and save the same record to OUT
// Values print as: bools true/false, numbers in decimal, lists "1,2,3", int dictionaries "key:value,..."
// sorted by key, a missing object "null"; each world record prints one line per member as
// "worldDatas[ID].member=value" after the line "worldDatas=ID,ID,...".
// The program must be compiled as QuilloGolf.exe: the file names the record's library "QuilloGolf".
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace Quillo {

public class GameDatas {
  [Serializable]
  public class SavedDatas {
    public uint lastApplicationLaunchTime;
    public uint firstApplicationLaunchTime;
    public uint lastApplicationQuitTime;
    public uint consecutiveDaysLaunches;
    public uint lastFreeGiftTime;
    public uint lastDailyGiftTime;
    public uint lastChristmasEventSeenTime;
    public bool firstLaunch = true;
    public bool tutorialDone;
    public int bestScore;
    public int selectedCharacterId;
    public bool isSelectedCharacterPremium;
    public int selectedCharacterType;
    public int coins;
    public int diamonds;
    public int strengthLevel;
    public int speedLevel;
    public int bounceLevel;
    public int bonusLevel;
    public int characterLevel;
    public List<int> unlockedCharacters = new List<int> { 0 };
    public List<int> unlockedBalls = new List<int> { 0 };
    public List<int> unlockedWorlds = new List<int> { 0 };
    public Dictionary<int, int> temporaryBallLaunches = new Dictionary<int, int>();
    public int selectedWorldId;
    public int selectedBallId;
    public bool isFirstJackpot = true;
    public int jackpotProgression;
    public int goldenBallCount;
    public int lifetimeShots;
    public Dictionary<int, WorldData> worldDatas = new Dictionary<int, WorldData> { { 0, new WorldData() } };
    public int dayTime = 1;
    public bool GDPRConsent;
    public bool alreadyUsedAGoldenBall;
    public int rateboxShown;
    public int sessionCount;
    public bool isInstagramCharacterUnlocked;
    public bool isInstagramShown;
    public bool rvCount48sent;
    public bool rvCount72sent;
    public uint lifetimeRewardedShown;

    [Serializable]
    public class WorldData {
      public ulong coins;
      public int goldMultiplier = 1;
      public int currentGoal;
      public int finishedGoal;
      public int highScore;
      public int strengthLevel;
      public int speedLevel;
      public int bounceLevel;
    }
  }
}

// Writes a record with some members left out, as an older build of the game would have.
[Serializable]
class PartialSavedDatas : ISerializable {
  readonly GameDatas.SavedDatas m_record;
  readonly HashSet<string> m_omit;
  public PartialSavedDatas(GameDatas.SavedDatas record, HashSet<string> omit) { m_record = record; m_omit = omit; }
  public void GetObjectData(SerializationInfo info, StreamingContext context) {
    info.SetType(typeof(GameDatas.SavedDatas));
    foreach (var f in Peer.Fields(typeof(GameDatas.SavedDatas)))
      if (!m_omit.Contains(f.Name)) info.AddValue(f.Name, f.GetValue(m_record), f.FieldType);
  }
}

static class Peer {
  public static FieldInfo[] Fields(Type t) {
    return t.GetFields(BindingFlags.Instance | BindingFlags.Public).OrderBy(f => f.MetadataToken).ToArray();
  }

  static string Format(object v) {
    if (v == null) return "null";
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is List<int>) return string.Join(",", (List<int>)v);
    if (v is Dictionary<int, int>)
      return string.Join(",", ((Dictionary<int, int>)v).OrderBy(p => p.Key).Select(p => p.Key + ":" + p.Value));
    return Convert.ToString(v, System.Globalization.CultureInfo.InvariantCulture);
  }

  static void Dump(GameDatas.SavedDatas r) {
    foreach (var f in Fields(typeof(GameDatas.SavedDatas))) {
      object v = f.GetValue(r);
      if (f.Name == "worldDatas" && v != null) {
        var worlds = (Dictionary<int, GameDatas.SavedDatas.WorldData>)v;
        Console.WriteLine("worldDatas=" + string.Join(",", worlds.Keys.OrderBy(k => k)));
        foreach (var id in worlds.Keys.OrderBy(k => k))
          foreach (var wf in Fields(typeof(GameDatas.SavedDatas.WorldData)))
            Console.WriteLine("worldDatas[" + id + "]." + wf.Name + "=" + Format(wf.GetValue(worlds[id])));
      } else {
        Console.WriteLine(f.Name + "=" + Format(v));
      }
    }
  }

  static object Parse(Type t, string text) {
    var inv = System.Globalization.CultureInfo.InvariantCulture;
    if (text == "null") return null;
    if (t == typeof(bool)) return text == "true";
    if (t == typeof(List<int>))
      return text.Length == 0 ? new List<int>() : text.Split(',').Select(s => int.Parse(s, inv)).ToList();
    if (t == typeof(Dictionary<int, int>)) {
      var d = new Dictionary<int, int>();
      if (text.Length > 0)
        foreach (var p in text.Split(',')) { var kv = p.Split(':'); d.Add(int.Parse(kv[0], inv), int.Parse(kv[1], inv)); }
      return d;
    }
    return Convert.ChangeType(text, t, inv);
  }

  static void Apply(GameDatas.SavedDatas r, string line) {
    int eq = line.IndexOf('=');
    string name = line.Substring(0, eq), text = line.Substring(eq + 1);
    if (name.StartsWith("worldDatas[")) {
      int close = name.IndexOf(']');
      int id = int.Parse(name.Substring(11, close - 11));
      var field = typeof(GameDatas.SavedDatas.WorldData).GetField(name.Substring(close + 2));
      if (!r.worldDatas.ContainsKey(id)) r.worldDatas.Add(id, new GameDatas.SavedDatas.WorldData());
      field.SetValue(r.worldDatas[id], Parse(field.FieldType, text));
      return;
    }
    if (name == "worldDatas") {
      if (text == "null") { r.worldDatas = null; return; }
      r.worldDatas = new Dictionary<int, GameDatas.SavedDatas.WorldData>();
      if (text.Length > 0)
        foreach (var s in text.Split(',')) r.worldDatas.Add(int.Parse(s), new GameDatas.SavedDatas.WorldData());
      return;
    }
    var f = typeof(GameDatas.SavedDatas).GetField(name);
    if (f == null) throw new ArgumentException("unknown member " + name);
    f.SetValue(r, Parse(f.FieldType, text));
  }

  static int Main(string[] args) {
    var formatter = new BinaryFormatter();
    try {
      if (args.Length == 2 && args[0] == "dump") {
        using (var s = File.OpenRead(args[1])) Dump((GameDatas.SavedDatas)formatter.Deserialize(s));
        return 0;
      }
      if (args.Length >= 2 && args[0] == "write") {
        var record = new GameDatas.SavedDatas();
        string line;
        while ((line = Console.In.ReadLine()) != null)
          if (line.Trim().Length > 0) Apply(record, line.Trim());
        var omit = new HashSet<string>();
        if (args.Length == 4 && args[2] == "--omit") omit.UnionWith(args[3].Split(','));
        object graph = omit.Count == 0 ? (object)record : new PartialSavedDatas(record, omit);
        using (var s = File.Create(args[1])) formatter.Serialize(s, graph);
        return 0;
      }
      if (args.Length == 3 && args[0] == "rewrite") {
        GameDatas.SavedDatas record;
        using (var s = File.OpenRead(args[1])) record = (GameDatas.SavedDatas)formatter.Deserialize(s);
        using (var s = File.Create(args[2])) formatter.Serialize(s, record);
        return 0;
      }
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
    Console.Error.WriteLine("usage: QuilloGolf.exe dump FILE | write FILE [--omit a,b] | rewrite IN OUT");
    return 2;
  }
}

}
