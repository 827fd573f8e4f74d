// Writes a board file with the runtime's own BinaryFormatter from the form NrbfRead prints
// (without the "rest" line), read on stdin. Lists are built by appends, as the game builds them.
// With --shared, equal strings are added as one string object, so the serializer writes the
// later ones as references to the first.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class NrbfWrite {
    static int Count(TextReader input, string kind) {
        string line = input.ReadLine();
        if (line == null || !line.StartsWith(kind + " ")) throw new InvalidDataException("expected '" + kind + " N'");
        return int.Parse(line.Substring(kind.Length + 1));
    }

    static byte[] Unhex(string hex) {
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return bytes;
    }

    static int Main(string[] args) {
        if (args.Length < 1 || args.Length > 2 || (args.Length == 2 && args[1] != "--shared")) {
            Console.Error.WriteLine("usage: NrbfWrite FILE [--shared] < lists");
            return 2;
        }
        bool shared = args.Length == 2;
        try {
            TextReader input = Console.In;
            var tags = new List<string>();
            var seen = new Dictionary<string, string>();
            int n = Count(input, "strings");
            for (int i = 0; i < n; ++i) {
                // A fresh string object per entry unless --shared.
                string tag = new string(new UTF8Encoding(false, true).GetString(Unhex(input.ReadLine())).ToCharArray());
                if (shared) {
                    string first;
                    if (seen.TryGetValue(tag, out first)) tag = first; else seen[tag] = tag;
                }
                tags.Add(tag);
            }
            var lists = new List<float>[2];
            for (int k = 0; k < 2; ++k) {
                lists[k] = new List<float>();
                n = Count(input, "floats");
                for (int i = 0; i < n; ++i)
                    lists[k].Add(BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(input.ReadLine(), 16)), 0));
            }
            using (var stream = File.Create(args[0])) {
                var formatter = new BinaryFormatter();
                formatter.Serialize(stream, tags);
                formatter.Serialize(stream, lists[0]);
                formatter.Serialize(stream, lists[1]);
            }
        } catch (Exception e) {
            Console.Error.WriteLine("NrbfWrite: " + e.GetType().Name + ": " + e.Message);
            return 2;
        }
        return 0;
    }
}
